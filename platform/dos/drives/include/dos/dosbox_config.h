// The drives that DOSBox configuration files mount in their [autoexec] sections, read as far
// as DOSBox 0.74, DOSBox-staging and DOSBox-X read them alike; a line that would change the
// drives in a way not read the same is refused with the file and line, never guessed at.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "dos/drive_map.h"

namespace dos {

// No DOSBox configuration comes near this (DOSBox 0.74's own is 10 KiB); a larger file is
// refused unread past it.
constexpr int64_t kMostConfigurationBytes = int64_t{1} << 20;

struct DosboxMounts {
  DriveMap drives;  // drive letter to host directory (no trailing "/" but for the root)
  // Letters that imgmount gives a disk image, which kormak does not read: a path on one is an
  // invalid drive. Letter to the line that says so once ("FILE:LINE: ...").
  std::map<char, std::string> image_drives;
  // "FILE:LINE: why", or "FILE: why" for a file that cannot be read; empty when taken.
  std::string refusal;

  bool ok() const { return refusal.empty(); }
};

// The files of a list separated as PATH is (":" on Linux, ";" on Windows; empty names
// skipped), each read once, line by line, in the order DOSBox layers several -conf files:
// their [autoexec] sections run as one, first file first. Mounted directories are checked on
// the host as DOSBox checks them; "~" is $HOME.
DosboxMounts MountsFromConfigurationFiles(std::string_view file_list);

}  // namespace dos
