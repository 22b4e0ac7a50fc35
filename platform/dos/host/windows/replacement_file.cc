#include "dos/host/replacement_file.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <mutex>

#include "windows_error.h"
#include "windows_path.h"

namespace dos {

namespace {

// The host's path separators.
constexpr std::string_view kSeparators = "/\\";

constexpr int kNameAttempts = 100;
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The temporary files not yet committed; a console control handler (Ctrl-C) runs on a thread
// of its own, so the list is guarded.
constexpr size_t kPendingSlots = 4;
std::mutex pending_lock;
std::array<std::wstring, kPendingSlots> pending_paths;

void AddPending(const std::wstring& path) {
  const std::lock_guard<std::mutex> held(pending_lock);
  for (std::wstring& slot : pending_paths) {
    if (!slot.empty()) continue;
    slot = path;
    return;
  }
}

void RemovePending(const std::wstring& path) {
  const std::lock_guard<std::mutex> held(pending_lock);
  for (std::wstring& slot : pending_paths) {
    if (slot == path) slot.clear();
  }
}

// What a create of the name would refuse is refused here too.
DosStatus CheckReplaceable(const std::wstring& final_path) {
  const DWORD attributes = GetFileAttributesW(final_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return DosOk{};
    return CreateErrorFromWindowsError(error);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return DosError{DosFailure::kPathFileAccess};
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return DosError{DosFailure::kPermissionDenied};
  return DosOk{};
}

}  // namespace

DosResult<ReplacementFile> CreateReplacementFile(const std::string& final_path) {
  const std::optional<std::wstring> final_windows_path = WindowsPath(final_path);
  if (!final_windows_path) return DosError{DosFailure::kPathFileAccess};
  const DosStatus replaceable = CheckReplaceable(*final_windows_path);
  if (!replaceable.ok()) return replaceable.error();
  static std::atomic<unsigned> counter{0};
  const std::string prefix = TemporaryNamePrefix(final_path, kSeparators, GetCurrentProcessId());
  ReplacementFile file;
  file.final_path = final_path;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    file.temporary_path = prefix + "." + std::to_string(counter++);
    const std::optional<std::wstring> temporary = WindowsPath(file.temporary_path);
    if (!temporary) return DosError{DosFailure::kPathFileAccess};
    AddPending(*temporary);
    const HANDLE handle = CreateFileW(temporary->c_str(), GENERIC_WRITE, kShareMode, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file.descriptor = reinterpret_cast<HostDescriptor>(handle);
      return file;
    }
    const DWORD error = GetLastError();
    RemovePending(*temporary);
    if (error != ERROR_FILE_EXISTS) return CreateErrorFromWindowsError(error);
  }
  return DosError{DosFailure::kPathFileAccess};
}

DosStatus CommitReplacementFile(const ReplacementFile& file) {
  const std::optional<std::wstring> temporary = WindowsPath(file.temporary_path);
  const std::optional<std::wstring> final_path = WindowsPath(file.final_path);
  if (!temporary || !final_path) return DosError{DosFailure::kPathFileAccess};
  const bool renamed =
      MoveFileExW(temporary->c_str(), final_path->c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  const DWORD error = GetLastError();
  if (!renamed) DeleteFileW(temporary->c_str());
  RemovePending(*temporary);
  if (!renamed) return ErrorFromWindowsError(error);
  return DosOk{};
}

void DiscardReplacementFile(const ReplacementFile& file) {
  const std::optional<std::wstring> temporary = WindowsPath(file.temporary_path);
  if (!temporary) return;
  DeleteFileW(temporary->c_str());
  RemovePending(*temporary);
}

HostError EmptyReplacedFile(const ReplacementFile& file) {
  const std::optional<std::wstring> final_path = WindowsPath(file.final_path);
  if (!final_path) return HostErrorFromWindowsError(ERROR_INVALID_NAME);
  // A link (a reparse point) at the name is opened itself, never its target, and left alone.
  const HANDLE handle = CreateFileW(final_path->c_str(), GENERIC_WRITE, kShareMode, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? kHostOk : HostErrorFromWindowsError(error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  HostError error = kHostOk;
  if (GetFileInformationByHandle(handle, &info) == 0) {
    error = HostErrorFromWindowsError(GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error = HostErrorFromWindowsError(ERROR_CANT_ACCESS_FILE);
  } else if (GetFileType(handle) == FILE_TYPE_DISK && SetEndOfFile(handle) == 0) {
    error = HostErrorFromWindowsError(GetLastError());
  }
  CloseHandle(handle);
  return error;
}

void RemovePendingReplacementFiles() {
  const std::lock_guard<std::mutex> held(pending_lock);
  for (const std::wstring& slot : pending_paths) {
    if (!slot.empty()) DeleteFileW(slot.c_str());
  }
}

}  // namespace dos
