// DOS services emulated on the Linux file system: find first as DOS answers it, and the file
// services, with names resolved by DOS rules (drive map, 8.3 matching, case).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/dos_services.h"

namespace platform {

// Drive letter (capital) to the host directory it stands for.
using DriveMap = std::map<char, std::string>;

// KORVEX_DRIVE_<letter>=<host directory> for each letter set; C: is "/" unless set.
DriveMap DriveMapFromEnvironment();

class LinuxDos : public DosServices {
 public:
  // Paths without a drive letter are host paths, relative ones from `current_directory`.
  explicit LinuxDos(DriveMap drives, std::string current_directory = ".");
  ~LinuxDos() override;
  LinuxDos(const LinuxDos&) = delete;
  LinuxDos& operator=(const LinuxDos&) = delete;

  DataSegment& Memory() override;
  void CallDosService(uint8_t interrupt, const RegisterSet& in, RegisterSet& out) override;
  DosResult<FileHandle> Open(std::string_view name, OpenMode mode) override;
  DosResult<FileHandle> Create(std::string_view name) override;
  DosResult<size_t> ReadAt(FileHandle file, int64_t offset, std::span<uint8_t> into) override;
  DosStatus Write(FileHandle file, std::span<const uint8_t> bytes) override;
  DosResult<int64_t> Length(FileHandle file) override;
  DosStatus Close(FileHandle file) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
