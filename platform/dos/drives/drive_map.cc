#include "dos/drive_map.h"

#include <optional>
#include <string_view>

#include "dos/current_drive.h"
#include "dos/dosbox_config.h"
#include "dos/host/host_drives.h"
#include "dos/host/host_environment.h"

namespace dos {

namespace {

constexpr char kConfigurationVariable[] = "KORVEX_DOSBOX_CONF";
constexpr std::string_view kDriveVariablePrefix = "KORVEX_DRIVE_";
constexpr char kLowerToUpper = 'a' - 'A';

// KORVEX_DRIVE_<letter>, in capitals or else in lower case; nothing when neither is set or
// both are empty.
std::optional<std::string> DriveVariable(char letter) {
  for (const char written : {letter, static_cast<char>(letter + kLowerToUpper)}) {
    std::optional<std::string> value =
        HostVariable(std::string(kDriveVariablePrefix) + std::string(1, written));
    if (value && !value->empty()) return value;
  }
  return std::nullopt;
}

}  // namespace

DriveSetup DrivesFromEnvironment() {
  DriveSetup setup;
  const std::optional<std::string> configuration = HostVariable(kConfigurationVariable);
  const bool configured = configuration && !configuration->empty();
  if (configured) {
    DosboxMounts mounts = MountsFromConfigurationFiles(*configuration);
    if (!mounts.ok()) {
      setup.refusal = std::move(mounts.refusal);
      return setup;
    }
    setup.drives = std::move(mounts.drives);
    setup.image_drives = std::move(mounts.image_drives);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> directory = DriveVariable(letter);
    if (!directory) continue;
    setup.drives[letter] = std::move(*directory);
    setup.image_drives.erase(letter);
  }
  // Before the host's own drives join, for the letters nothing sets.
  setup.current = CurrentDirectoryAmong(setup.drives);
  if (!configured) setup.drives.merge(HostDefaultDrives());
  return setup;
}

}  // namespace dos
