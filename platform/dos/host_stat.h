// The host's answer for one path's attributes, and whether a directory is the host's root:
// the calls that a lookup makes of the host, kept behind this seam so that the DOS rules above
// it are the same on Linux and on Windows.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

struct HostStat {
  int error = 0;  // 0, or the host's errno (on Windows the one its error stands for)
  struct stat info {};

  bool ok() const { return error == 0; }
};

// Follows links, as DOS sees the file a link leads to. On Windows only what DOS asks of an
// entry is filled in: directory or regular file, write permission, size and modification time.
HostStat StatHostPath(const std::string& host_path);
// True for the root of the host's file system ("/"), or of a Windows drive ("C:/").
bool IsHostRoot(const std::string& host_path);
// The same answer as StatHostPath, with the directory part kept open by this thread after its
// first use (a few hundred directories at most), so that the system walks one name instead of
// the whole path, and threads that stat side by side do not all take the same directories'
// locks. A directory that is replaced afterwards is no longer seen: the run goes on in the one
// it met first, whose files had the stamps it shows during the run. Windows is asked by the
// whole path each time.
HostStat StatThroughKeptDirectory(const std::string& host_path);

}  // namespace dos
