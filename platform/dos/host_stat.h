// The host's answer for one path's attributes: the one system call that a lookup's final step
// makes, kept behind this seam so that the rules above it do not depend on the host's API.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

struct HostStat {
  int error = 0;  // 0, or the host's errno
  struct stat info {};

  bool ok() const { return error == 0; }
};

// Follows links, as DOS sees the file a link leads to.
HostStat StatHostPath(const std::string& host_path);
// The same answer, with the directory part kept open by this thread after its first use, so
// that the system walks one name instead of the whole path, and threads that stat side by side
// do not all take the same directories' locks. A directory that is replaced afterwards is no
// longer seen: for stats taken ahead of a walk, not for the walk's own.
HostStat StatThroughKeptDirectory(const std::string& host_path);

}  // namespace dos
