#include "dos/host/host_stat.h"

#include <windows.h>

#include <cerrno>
#include <cwctype>
#include <limits>

#include "file_time.h"
#include "utf16.h"
#include "windows_error.h"
#include "windows_path.h"

namespace dos {

namespace {

constexpr mode_t kReadable = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kWritable = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kSearchable = S_IXUSR | S_IXGRP | S_IXOTH;

// "C:/BBS/" and "c:\bbs" name one directory.
std::wstring Normalised(std::wstring path) {
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path;
}

}  // namespace

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  const std::optional<std::wstring> path = WindowsPath(host_path);
  if (!path) {
    answer.error = ENOENT;
    return answer;
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path->c_str(), GetFileExInfoStandard, &data)) {
    answer.error = ErrnoFromWindowsError(GetLastError());
    return answer;
  }
  const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  answer.info.st_mode = static_cast<mode_t>((directory ? S_IFDIR | kSearchable : S_IFREG) |
                                            kReadable | (read_only ? 0 : kWritable));
  const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  constexpr auto kLargest = std::numeric_limits<decltype(answer.info.st_size)>::max();
  answer.info.st_size = size > static_cast<uint64_t>(kLargest)
                            ? kLargest
                            : static_cast<decltype(answer.info.st_size)>(size);
  answer.info.st_mtime = TimeFromFileTime(data.ftLastWriteTime);
  return answer;
}

bool IsHostRoot(const std::string& host_path) {
  const std::wstring path = WideFromUtf8(host_path);
  wchar_t full[MAX_PATH];
  wchar_t volume[MAX_PATH];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  if (!GetVolumePathNameW(full, volume, MAX_PATH)) return false;
  return Normalised(full) == Normalised(volume);
}

HostStat StatThroughKeptDirectory(const std::string& host_path) {
  return StatHostPath(host_path);
}

// Windows has no stat relative to an open directory: every name is asked by its whole path.
KeptHostDirectory::KeptHostDirectory(const std::string& /*host_path*/) {}

KeptHostDirectory::~KeptHostDirectory() = default;

KeptHostDirectory::KeptHostDirectory(KeptHostDirectory&& other) noexcept = default;

KeptHostDirectory& KeptHostDirectory::operator=(KeptHostDirectory&& other) noexcept = default;

void KeptHostDirectory::Stat(const std::string& host_path, size_t /*name_length*/,
                             HostStat& answer) const {
  answer = StatHostPath(host_path);
}

bool KeptHostDirectory::StatName(const char* /*name*/, HostStat& /*answer*/) const {
  return false;
}

}  // namespace dos
