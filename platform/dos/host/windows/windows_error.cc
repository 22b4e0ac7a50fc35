#include "windows_error.h"

#include <windows.h>

#include <cerrno>

namespace dos {

DosError ErrorFromWindowsError(uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return {DosFailure::kFileNotFound};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return {DosFailure::kPathNotFound};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {DosFailure::kTooManyFiles};
    // DOS reports a write-protected disk and a sharing or lock violation as access denied.
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {DosFailure::kPermissionDenied};
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
      return {DosFailure::kDeviceUnavailable};
    case ERROR_NOT_READY:
      return {DosFailure::kDiskNotReady};
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_NOT_DOS_DISK:
    case ERROR_SECTOR_NOT_FOUND:
      return {DosFailure::kDiskMedia};
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return {DosFailure::kDiskFull};
    default:
      return {DosFailure::kDeviceIo};
  }
}

DosError CreateErrorFromWindowsError(uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return {DosFailure::kPathNotFound};
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return {DosFailure::kPathFileAccess};
    default:
      return ErrorFromWindowsError(error);
  }
}

HostError HostErrorFromWindowsError(uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      return HostError::no_such_file_or_directory;
    case ERROR_DIRECTORY:
      return HostError::not_a_directory;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return HostError::permission_denied;
    case ERROR_WRITE_PROTECT:
      return HostError::read_only_file_system;
    case ERROR_NOT_READY:
    case ERROR_BAD_UNIT:
      return HostError::no_such_device_or_address;
    default:
      return HostError::io_error;
  }
}

}  // namespace dos
