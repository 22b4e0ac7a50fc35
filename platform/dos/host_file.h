// Opening host files for the DOS file services: never blocking, never a terminal's owner,
// closed on exec, and only what a DOS file can be.
#pragma once

#include <string>

#include "dos/dos_error.h"
#include "dos/dos_services.h"

namespace dos {

// An existing regular file; a directory, FIFO, device or socket fails at once.
DosResult<int> OpenHostFile(const std::string& host_path, OpenMode mode);

}  // namespace dos
