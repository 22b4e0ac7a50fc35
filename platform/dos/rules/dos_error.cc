#include "dos/dos_error.h"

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

DosError DosErrorOf(HostError error) {
  switch (error) {
    case std::errc::no_such_file_or_directory:
      return {DosFailure::kFileNotFound};
    case std::errc::not_a_directory:
      return {DosFailure::kPathNotFound};
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
    case std::errc::read_only_file_system:
      return {DosFailure::kPermissionDenied};
    case std::errc::is_a_directory:
      return {DosFailure::kPathFileAccess};
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
      return {DosFailure::kTooManyFiles};
    case std::errc::no_such_device_or_address:
    case std::errc::no_such_device:
      return {DosFailure::kDeviceUnavailable};
    case std::errc::no_space_on_device:
    case std::errc::file_too_large:  // a file-size limit: DOS has none but a full disk
      return {DosFailure::kDiskFull};
    default:
      return {DosFailure::kDeviceIo};
  }
}

DosError CreateDosErrorOf(HostError error) {
  switch (error) {
    case std::errc::no_such_file_or_directory:
      return {DosFailure::kPathNotFound};
    case std::errc::no_space_on_device:
      return {DosFailure::kPathFileAccess};
    default:
      return DosErrorOf(error);
  }
}

}  // namespace dos
