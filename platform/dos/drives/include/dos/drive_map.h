// Which host directory each DOS drive letter stands for.
#pragma once

#include <string>

#include "dos/host_spelling.h"

namespace dos {

struct DriveSetup {
  DriveMap drives;
  // Letters that the DOSBox configuration gives a disk image (imgmount) and no variable sets:
  // a path on one is an invalid drive. Letter to the line for standard error, to be said
  // once ("FILE:LINE: ...").
  std::map<char, std::string> image_drives;
  // Why the drives cannot be had (a configuration line that is not read); empty when they can.
  std::string refusal;
  // The directory kormak runs in, on the drive that holds it among the drives a variable or
  // a configuration sets: the host's own drives make no current drive (C: as "/" would hold
  // every directory).
  CurrentDirectory current;

  bool ok() const { return refusal.empty(); }
};

// The mounts of the DOSBox configuration files that KORVEX_DOSBOX_CONF lists (separated as
// PATH is), with KORVEX_DRIVE_<letter>=<host directory> over them for each letter set (an empty
// value counts as not set). Without a configuration, the host's own drives (dos/host_drives.h:
// C: is "/" on Linux) unless set.
DriveSetup DrivesFromEnvironment();

}  // namespace dos
