// Linux's errno as the DOS layer's host error, and as the DOS failure it stands for.
#pragma once

#include <cerrno>

#include "dos/dos_error.h"
#include "dos/host_error.h"

namespace dos {

// The error conditions of <system_error> are errno's own numbers here. A quota met is a full
// disk to DOS, as running out of room is.
inline HostError HostErrorFromErrno(int error_number) {
  return error_number == EDQUOT ? HostError::no_space_on_device
                                : static_cast<HostError>(error_number);
}

inline DosError DosErrorFromErrno(int error_number) {
  return DosErrorOf(HostErrorFromErrno(error_number));
}

inline DosError CreateDosErrorFromErrno(int error_number) {
  return CreateDosErrorOf(HostErrorFromErrno(error_number));
}

}  // namespace dos
