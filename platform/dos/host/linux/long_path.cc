#include "long_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "descriptor_budget.h"

namespace dos {

namespace {

constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Whether the system refused `path` for its whole length, not for one name in it.
bool TooLongAsAWhole(const std::string& path, int error) {
  return error == ENAMETOOLONG && path.size() >= PATH_MAX;
}

int OpenAt(int directory, const char* name, int flags, WhenOutOfDescriptors out) {
  const auto open = [&] { return openat(directory, name, flags); };
  return out == WhenOutOfDescriptors::kMakeRoom ? OpenWithRoom(open) : open();
}

// Closes `descriptor` (unless it is the current directory's stand-in) keeping errno.
void CloseKeepingError(int descriptor) {
  if (descriptor == AT_FDCWD) return;
  const int error = errno;
  close(descriptor);
  errno = error;
}

// A descriptor of the directory that holds the last name of `path`, opened a piece shorter
// than PATH_MAX at a time, and in `last` where that name begins; -1 with errno set.
int OpenParent(const std::string& path, size_t& last, WhenOutOfDescriptors out) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    errno = ENAMETOOLONG;
    return -1;
  }
  last = slash + 1;
  int directory = AT_FDCWD;
  size_t at = 0;
  if (path.front() == '/') {
    directory = OpenAt(AT_FDCWD, "/", kDirectoryFlags, out);
    if (directory < 0) return -1;
  }
  std::string piece;
  for (;;) {
    // A piece never begins with "/": it would be taken from the root, not from `directory`.
    while (at < slash && path[at] == '/') ++at;
    if (at >= slash) break;
    size_t end = slash;
    if (end - at >= PATH_MAX) {
      end = path.rfind('/', at + PATH_MAX - 1);
      // One name longer than a whole path: the system refuses it as it refuses the path.
      if (end == std::string::npos || end <= at) end = path.find('/', at);
    }
    piece.assign(path, at, end - at);
    const int next = OpenAt(directory, piece.c_str(), kDirectoryFlags, out);
    CloseKeepingError(directory);
    if (next < 0) return -1;
    directory = next;
    at = end + 1;
  }
  return directory;
}

// The last name of `path` beginning at `last`: "." for a path that ends in "/".
const char* LastName(const std::string& path, size_t last) {
  return last == path.size() ? "." : path.c_str() + last;
}

}  // namespace

int StatPath(const std::string& path, struct stat& info) {
  if (stat(path.c_str(), &info) == 0) return 0;
  if (!TooLongAsAWhole(path, errno)) return -1;
  size_t last = 0;
  const int directory = OpenParent(path, last, WhenOutOfDescriptors::kMakeRoom);
  if (directory < 0) return -1;
  const int result = fstatat(directory, LastName(path, last), &info, 0);
  CloseKeepingError(directory);
  return result;
}

int OpenPath(const std::string& path, int flags, WhenOutOfDescriptors out) {
  const int descriptor = OpenAt(AT_FDCWD, path.c_str(), flags, out);
  if (descriptor >= 0 || !TooLongAsAWhole(path, errno)) return descriptor;
  size_t last = 0;
  const int directory = OpenParent(path, last, out);
  if (directory < 0) return -1;
  const int opened = OpenAt(directory, LastName(path, last), flags, out);
  CloseKeepingError(directory);
  return opened;
}

}  // namespace dos
