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

}  // namespace dos
