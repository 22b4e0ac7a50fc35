#include "dos/host/host_stat.h"

#include <windows.h>

#include <cwctype>
#include <optional>
#include <string>

#include "file_time.h"
#include "utf16.h"
#include "windows_error.h"
#include "windows_path.h"

namespace dos {

namespace {

// "C:/BBS/" and "c:\bbs" name one directory.
std::wstring Normalised(std::wstring path) {
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

// `host_path` from its drive's root, ".." and "." taken away; nothing when it is too long.
std::optional<std::wstring> FullPath(const std::string& host_path) {
  const std::wstring path = WideFromUtf8(host_path);
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return std::wstring(full, length);
}

}  // namespace

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  const std::optional<std::wstring> path = WindowsPath(host_path);
  if (!path) {
    answer.error = HostError::no_such_file_or_directory;
    return answer;
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path->c_str(), GetFileExInfoStandard, &data)) {
    answer.error = HostErrorFromWindowsError(GetLastError());
    return answer;
  }
  const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  answer.info.kind = directory ? HostEntryKind::kDirectory : HostEntryKind::kFile;
  answer.info.read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  answer.info.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  answer.info.modified = TimeFromFileTime(data.ftLastWriteTime);
  return answer;
}

bool IsHostRoot(const std::string& host_path) {
  const std::optional<std::wstring> full = FullPath(host_path);
  wchar_t volume[MAX_PATH];
  if (!full || !GetVolumePathNameW(full->c_str(), volume, MAX_PATH)) return false;
  return Normalised(*full) == Normalised(volume);
}

bool SameHostEntry(const std::string& a, const std::string& b) {
  // Windows names an entry by one full path, whatever the case its names are written in.
  const std::optional<std::wstring> first = FullPath(a);
  const std::optional<std::wstring> second = FullPath(b);
  return first && second && Normalised(*first) == Normalised(*second) && StatHostPath(a).ok();
}

HostStat StatThroughKeptDirectory(const std::string& host_path, bool& opened_directory) {
  opened_directory = false;
  return StatHostPath(host_path);
}

// Windows has no stat relative to an open directory: every name is asked by its whole path.
HostDirectory::HostDirectory(const std::string& /*host_path*/) {}

HostDirectory::~HostDirectory() = default;

HostDirectory::HostDirectory(HostDirectory&& other) noexcept = default;

HostDirectory& HostDirectory::operator=(HostDirectory&& other) noexcept = default;

void HostDirectory::Stat(const std::string& host_path, size_t /*name_length*/,
                         HostStat& answer) const {
  answer = StatHostPath(host_path);
}

bool HostDirectory::StatName(const char* /*name*/, HostStat& /*answer*/) const {
  return false;
}

}  // namespace dos
