#include "dos/host/host_file.h"

#include <windows.h>

#include <limits>

#include "windows_error.h"
#include "windows_path.h"

namespace dos {

namespace {

// Others may read and write the file meanwhile, as they may on Linux; DOS's own sharing
// modes are not asked for.
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE HandleOf(HostDescriptor file) {
  return reinterpret_cast<HANDLE>(file);
}

DWORD AccessOf(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return GENERIC_READ;
    case OpenMode::kWrite:
      return GENERIC_WRITE;
    case OpenMode::kReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
  }
  return GENERIC_READ;
}

DWORD AttributesOf(const std::wstring& path) {
  return GetFileAttributesW(path.c_str());
}

bool Has(DWORD attributes, DWORD attribute) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

// Checks what was opened: a disk file, not a device or a pipe.
DosResult<HostDescriptor> Accept(HANDLE handle) {
  if (GetFileType(handle) == FILE_TYPE_DISK) return reinterpret_cast<HostDescriptor>(handle);
  CloseHandle(handle);
  return DosError{DosFailure::kDeviceUnavailable};
}

}  // namespace

DosResult<HostDescriptor> OpenHostFile(const std::string& host_path, OpenMode mode) {
  const std::optional<std::wstring> windows_path = WindowsPath(host_path);
  if (!windows_path) return DosError{DosFailure::kFileNotFound};
  const std::wstring& path = *windows_path;
  const DWORD attributes = AttributesOf(path);
  // Windows opens no directory as a file; DOS calls that an access error, not a denial.
  if (Has(attributes, FILE_ATTRIBUTE_DIRECTORY)) return DosError{DosFailure::kPathFileAccess};
  // DOS refuses to write a read-only file whoever asks (under wine run as root, Windows
  // itself would not).
  if (mode != OpenMode::kRead && Has(attributes, FILE_ATTRIBUTE_READONLY)) {
    return DosError{DosFailure::kPermissionDenied};
  }
  const HANDLE handle = CreateFileW(path.c_str(), AccessOf(mode), kShareMode, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrorFromWindowsError(GetLastError());
  return Accept(handle);
}

DosResult<size_t> ReadHostFileAt(HostDescriptor file, int64_t offset, std::span<uint8_t> into) {
  constexpr size_t kLargestRead = std::numeric_limits<DWORD>::max();
  size_t done = 0;
  while (done < into.size()) {
    const uint64_t at = static_cast<uint64_t>(offset) + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(into.size() - done, kLargestRead));
    if (!ReadFile(HandleOf(file), into.data() + done, wanted, &got, &position)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      return ErrorFromWindowsError(error);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

DosStatus WriteHostFile(HostDescriptor file, std::span<const uint8_t> bytes) {
  constexpr size_t kLargestWrite = std::numeric_limits<DWORD>::max();
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    const DWORD size = static_cast<DWORD>(std::min(bytes.size() - done, kLargestWrite));
    if (!WriteFile(HandleOf(file), bytes.data() + done, size, &put, nullptr)) {
      return ErrorFromWindowsError(GetLastError());
    }
    // A device that takes nothing more would otherwise keep the loop going for ever.
    if (put == 0) return DosError{DosFailure::kDiskFull};
    done += put;
  }
  return DosOk{};
}

DosResult<int64_t> SeekHostFileToEnd(HostDescriptor file) {
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(HandleOf(file), LARGE_INTEGER{}, &end, FILE_END)) {
    return ErrorFromWindowsError(GetLastError());
  }
  return static_cast<int64_t>(end.QuadPart);
}

DosStatus TruncateHostFile(HostDescriptor file) {
  if (!SetFilePointerEx(HandleOf(file), LARGE_INTEGER{}, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(HandleOf(file))) {
    return ErrorFromWindowsError(GetLastError());
  }
  return DosOk{};
}

DosStatus CloseHostFile(HostDescriptor file) {
  if (!CloseHandle(HandleOf(file))) return ErrorFromWindowsError(GetLastError());
  return DosOk{};
}

DosError HostBadHandleError() {
  return ErrorFromWindowsError(ERROR_INVALID_HANDLE);
}

}  // namespace dos
