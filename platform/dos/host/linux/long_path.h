// Host paths as the system takes them, also past PATH_MAX: a path the system refuses as a whole
// (ENAMETOOLONG) while each of its names is within NAME_MAX is walked from directory
// descriptors, a piece at a time, so that a board deep below the root is read as any other. A
// name over NAME_MAX still fails with ENAMETOOLONG: no such name can exist.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

// Whether an open made for a lookup may wait for room when the process is out of descriptors
// (see OpenWithRoom), or fails at once: a kept descriptor is only worth having when there is
// room.
enum class WhenOutOfDescriptors : bool { kMakeRoom, kFail };

// stat(2) of `path`, following links; 0, or -1 with errno set.
int StatPath(const std::string& path, struct stat& info);
// open(2) of `path` with `flags` (O_CLOEXEC among them); the descriptor, or -1 with errno set.
int OpenPath(const std::string& path, int flags,
             WhenOutOfDescriptors out = WhenOutOfDescriptors::kMakeRoom);

}  // namespace dos
