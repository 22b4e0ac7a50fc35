#include "dos/drive_map.h"

#include <string_view>

#include "dos/dos_name.h"
#include "dos/host_drives.h"

extern char** environ;

namespace dos {

namespace {

constexpr std::string_view kDriveVariablePrefix = "KORVEX_DRIVE_";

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
  for (auto& [letter, directory] : HostDefaultDrives()) drives.try_emplace(letter, directory);
  return drives;
}

}  // namespace dos
