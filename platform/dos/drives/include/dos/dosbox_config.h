// The drives that DOSBox configuration files mount in their [autoexec] sections, read as far
// as DOSBox 0.74, DOSBox-staging and DOSBox-X read them alike; anything else that would change
// the drives is refused with the file and line, never guessed at.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dos/drive_map.h"

namespace dos {

struct ConfigurationText {
  std::string file;  // the name the refusal shows
  std::string text;
};

struct DosboxMounts {
  DriveMap drives;  // drive letter to host directory (no trailing "/" but for the root)
  // "FILE:LINE: why", or "FILE: why" for a file that cannot be read; empty when taken.
  std::string refusal;

  bool ok() const { return refusal.empty(); }
};

// The texts in the order DOSBox layers several -conf files: their [autoexec] sections run as
// one, first file first. Mounted directories are checked on the host as DOSBox checks them;
// "~" is $HOME.
DosboxMounts MountsFromConfiguration(std::span<const ConfigurationText> texts);
// The files of a list separated by ":" (empty names skipped), read and then taken as above.
DosboxMounts MountsFromConfigurationFiles(std::string_view file_list);

}  // namespace dos
