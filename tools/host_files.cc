#include "tools/host_files.h"

#include <utime.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>
#include <stdexcept>

namespace tools {

void WriteHostFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void SetModificationTime(const std::filesystem::path& file, std::time_t when) {
#ifdef _WIN32
  // Windows' utime opens no directory: the handle is opened as one that may be a directory.
  constexpr int64_t kUnitsPerSecond = 10'000'000;
  constexpr int64_t kUnitsAtUnixEpoch = 116'444'736'000'000'000;
  const auto units =
      static_cast<uint64_t>(static_cast<int64_t>(when) * kUnitsPerSecond + kUnitsAtUnixEpoch);
  const FILETIME time{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
  const HANDLE handle =
      CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool set = handle != INVALID_HANDLE_VALUE && SetFileTime(handle, nullptr, &time, &time);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!set) throw std::runtime_error("cannot set the time of " + file.string());
  return;
#endif
  utimbuf times{};
  times.actime = when;
  times.modtime = when;
  if (utime(file.string().c_str(), &times) != 0) {
    throw std::runtime_error("cannot set the time of " + file.string());
  }
}

}  // namespace tools
