#include "dos/drive_map.h"

#include <string_view>

#include "dos/dos_name.h"

extern char** environ;

namespace dos {

namespace {

constexpr std::string_view kDriveVariablePrefix = "KORVEX_DRIVE_";
constexpr char kDefaultDrive = 'C';
constexpr char kDefaultDriveDirectory[] = "/";

}  // namespace

DriveMap DriveMapFromEnvironment() {
  DriveMap drives;
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    std::string_view text(*variable);
    if (!text.starts_with(kDriveVariablePrefix)) continue;
    text.remove_prefix(kDriveVariablePrefix.size());
    // Exactly one letter, then "=", then a directory.
    if (text.size() < 3 || text[1] != '=') continue;
    const char letter = ToUpperAscii(text[0]);
    if (letter < 'A' || letter > 'Z') continue;
    drives[letter] = std::string(text.substr(2));
  }
  drives.try_emplace(kDefaultDrive, kDefaultDriveDirectory);
  return drives;
}

}  // namespace dos
