#include "dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

namespace {

constexpr int kAlwaysFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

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
DosResult<int> Accept(int descriptor) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0) {
    const int error = errno;
    close(descriptor);
    return ErrorFromErrno(error);
  }
  if (!S_ISREG(info.st_mode)) {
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
  return Accept(descriptor);
}

}  // namespace dos
