// A real temporary directory for a test, removed with everything in it afterwards.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/host_files.h"

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `relative` below the directory; parent directories are made as needed.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  std::filesystem::path MakeDir(std::string_view relative) const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

// Sets a file's modification (and access) time, in seconds since the epoch, to the second.
using tools::SetModificationTime;
// The local time given as calendar fields, as seconds since the epoch (honours TZ).
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
