#include "dos/drive_map.h"

#include <optional>
#include <string_view>

#include "dos/dos_name.h"
#include "dos/dosbox_config.h"
#include "dos/host/host_drives.h"
#include "dos/host/host_environment.h"

extern char** environ;

namespace dos {

namespace {

constexpr char kConfigurationVariable[] = "KORVEX_DOSBOX_CONF";
constexpr std::string_view kDriveVariablePrefix = "KORVEX_DRIVE_";

}  // namespace

DriveSetup DrivesFromEnvironment() {
  DriveSetup setup;
  const std::optional<std::string> configuration = HostVariable(kConfigurationVariable);
  if (configuration && !configuration->empty()) {
    DosboxMounts mounts = MountsFromConfigurationFiles(*configuration);
    if (!mounts.ok()) return {{}, {}, std::move(mounts.refusal)};
    setup.drives = std::move(mounts.drives);
    setup.image_drives = std::move(mounts.image_drives);
  } else {
    setup.drives = HostDefaultDrives();
  }
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    std::string_view text(*variable);
    if (!text.starts_with(kDriveVariablePrefix)) continue;
    text.remove_prefix(kDriveVariablePrefix.size());
    // Exactly one letter, then "=", then a directory.
    if (text.size() < 3 || text[1] != '=') continue;
    const char letter = ToUpperAscii(text[0]);
    if (letter < 'A' || letter > 'Z') continue;
    setup.drives[letter] = std::string(text.substr(2));
    setup.image_drives.erase(letter);
  }
  return setup;
}

}  // namespace dos
