#include "dos/dos_error.h"

#include <cerrno>

namespace dos {

uint16_t DosError::Code() const {
  switch (failure) {
    case DosFailure::kInvalidFunction:
      return 1;
    case DosFailure::kFileNotFound:
      return 2;
    case DosFailure::kPathNotFound:
      return 3;
    case DosFailure::kTooManyFiles:
      return 4;
    case DosFailure::kPermissionDenied:
    case DosFailure::kPathFileAccess:
      return 5;
    case DosFailure::kNoMoreFiles:
      return 18;
    case DosFailure::kDeviceUnavailable:
      return 20;
    case DosFailure::kDiskNotReady:
      return 21;
    case DosFailure::kDiskMedia:
      return 23;
    case DosFailure::kDeviceIo:
      return 31;
    case DosFailure::kDiskFull:
      return 39;
  }
  return 31;
}

std::string_view DosError::Message() const {
  switch (failure) {
    case DosFailure::kInvalidFunction:
      return "Illegal function call";
    case DosFailure::kFileNotFound:
    case DosFailure::kNoMoreFiles:
      return "File not found";
    case DosFailure::kPathNotFound:
      return "Path not found";
    case DosFailure::kTooManyFiles:
      return "Too many files";
    case DosFailure::kPermissionDenied:
      return "Permission denied";
    case DosFailure::kPathFileAccess:
      return "Path/File access error";
    case DosFailure::kDeviceUnavailable:
      return "Device unavailable";
    case DosFailure::kDiskNotReady:
      return "Disk not ready";
    case DosFailure::kDiskMedia:
      return "Disk-media error";
    case DosFailure::kDeviceIo:
      return "Device I/O error";
    case DosFailure::kDiskFull:
      return "Disk full";
  }
  return "Device I/O error";
}

DosError ErrorFromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return {DosFailure::kFileNotFound};
    case ENOTDIR:
      return {DosFailure::kPathNotFound};
    case EACCES:
    case EPERM:
    case EROFS:
      return {DosFailure::kPermissionDenied};
    case EISDIR:
      return {DosFailure::kPathFileAccess};
    case EMFILE:
    case ENFILE:
      return {DosFailure::kTooManyFiles};
    case ENXIO:
    case ENODEV:
      return {DosFailure::kDeviceUnavailable};
    case ENOSPC:
#ifdef EDQUOT  // Windows' C runtime has no quotas
    case EDQUOT:
#endif
      return {DosFailure::kDiskFull};
    default:
      return {DosFailure::kDeviceIo};
  }
}

DosError CreateErrorFromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return {DosFailure::kPathNotFound};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return {DosFailure::kPathFileAccess};
    default:
      return ErrorFromErrno(error_number);
  }
}

}  // namespace dos
