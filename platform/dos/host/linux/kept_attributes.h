// What the file that replaces another keeps of it: owner, group, permissions and extended
// attributes, as far as the host lets this process give them.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

// `descriptor` is the new file's; `old_info` is what lstat said of `old_path`, a regular file.
// Root keeps the owner and the group, another process the group when it is one of its own.
// The set-user-ID and set-group-ID bits are kept only where the owner (and for the second
// the group) was kept. Extended attributes this process may not read or set (trusted.* and
// security.* for all but root) are lost.
void KeepFileAttributes(int descriptor, const std::string& old_path, const struct stat& old_info);

}  // namespace dos
