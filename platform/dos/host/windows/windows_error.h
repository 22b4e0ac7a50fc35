// Windows error codes (GetLastError) as the DOS failures a program on DOS would have met. The
// low Windows codes are DOS's own; the rest are mapped as the Linux errno values are.
#pragma once

#include <cstdint>

#include "dos/dos_error.h"

namespace dos {

DosError ErrorFromWindowsError(uint32_t error);
// The same for creating a file, where no room left for a new entry is an access error and a
// missing file is a missing path.
DosError CreateErrorFromWindowsError(uint32_t error);

// The host error a Linux call would have met, for failures that are named on standard error
// rather than given to DOS.
HostError HostErrorFromWindowsError(uint32_t error);

}  // namespace dos
