// The host directory that a mount line's path word names, checked on the host as DOSBox checks
// it before it mounts.
#pragma once

#include <string>
#include <string_view>

namespace dos {

struct MountDirectory {
  std::string path;     // no trailing "/" but for the root
  std::string refusal;  // why DOSBox would mount nothing there; empty when it mounts
};

// "~" is the home directory (dos/host/host_environment.h).
MountDirectory MountDirectoryOf(std::string_view word);

}  // namespace dos
