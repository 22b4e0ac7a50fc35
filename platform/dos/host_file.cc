#include "dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

namespace {

constexpr int kAlwaysFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr mode_t kNewFileMode = 0666;

int AccessFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kWrite:
      return O_WRONLY;
    case OpenMode::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

// Checks what was opened, and makes its later reads and writes wait as a file's do.
DosResult<int> Accept(int descriptor, bool allow_character_device) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0) {
    const int error = errno;
    close(descriptor);
    return ErrorFromErrno(error);
  }
  const bool accepted = S_ISREG(info.st_mode) || (allow_character_device && S_ISCHR(info.st_mode));
  if (!accepted) {
    close(descriptor);
    if (S_ISDIR(info.st_mode)) return DosError{DosFailure::kPathFileAccess};
    return DosError{DosFailure::kDeviceUnavailable};
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    const int error = errno;
    close(descriptor);
    return ErrorFromErrno(error);
  }
  return descriptor;
}

}  // namespace

DosResult<int> OpenHostFile(const std::string& host_path, OpenMode mode) {
  const int descriptor = open(host_path.c_str(), AccessFlags(mode) | kAlwaysFlags);
  if (descriptor == -1) return ErrorFromErrno(errno);
  return Accept(descriptor, false);
}

DosResult<int> CreateHostFile(const std::string& host_path) {
  // A FIFO without a reader fails here at once (ENXIO); one with a reader fails the check.
  const int descriptor =
      open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kAlwaysFlags, kNewFileMode);
  if (descriptor == -1) return CreateErrorFromErrno(errno);
  return Accept(descriptor, true);
}

}  // namespace dos
