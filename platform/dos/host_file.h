// Opening host files for the DOS file services: never blocking, never a terminal's owner,
// closed on exec, and only what a DOS file can be.
#pragma once

#include <string>

#include "dos/dos_error.h"
#include "dos/dos_services.h"

namespace dos {

// An existing regular file; a directory, FIFO, device or socket fails at once.
DosResult<int> OpenHostFile(const std::string& host_path, OpenMode mode);
// Creates or empties a regular file; a character device (such as /dev/full behind a link)
// is taken as it is, and its writes tell how it fares. A directory or FIFO fails at once.
DosResult<int> CreateHostFile(const std::string& host_path);

}  // namespace dos
