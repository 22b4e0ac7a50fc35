#include "dos/host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errno_error.h"
#include "long_path.h"

namespace dos {

namespace {

int Descriptor(HostDescriptor file) {
  return static_cast<int>(file);
}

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
DosResult<HostDescriptor> Accept(int descriptor) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0) {
    const int error = errno;
    close(descriptor);
    return DosErrorFromErrno(error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(descriptor);
    if (S_ISDIR(info.st_mode)) return DosError{DosFailure::kPathFileAccess};
    return DosError{DosFailure::kDeviceUnavailable};
  }
  // Opened with no status flag besides O_NONBLOCK (kAlwaysFlags): clearing them all clears it
  // alone, without asking for them first.
  if (fcntl(descriptor, F_SETFL, 0) == -1) {
    const int error = errno;
    close(descriptor);
    return DosErrorFromErrno(error);
  }
  return descriptor;
}

}  // namespace

DosResult<HostDescriptor> OpenHostFile(const std::string& host_path, OpenMode mode) {
  const int descriptor = OpenPath(host_path, AccessFlags(mode) | kAlwaysFlags);
  if (descriptor == -1) return DosErrorFromErrno(errno);
  return Accept(descriptor);
}

DosResult<size_t> ReadHostFileAt(HostDescriptor file, int64_t offset, std::span<uint8_t> into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = pread(Descriptor(file), into.data() + done, into.size() - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    done += static_cast<size_t>(got);
  }
  return done;
}

DosStatus WriteHostFile(HostDescriptor file, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(Descriptor(file), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    // A device that takes nothing more would otherwise keep the loop going for ever.
    if (put == 0) return DosError{DosFailure::kDiskFull};
    done += static_cast<size_t>(put);
  }
  return DosOk{};
}

DosResult<int64_t> SeekHostFileToEnd(HostDescriptor file) {
  const off_t end = lseek(Descriptor(file), 0, SEEK_END);
  if (end < 0) return DosErrorFromErrno(errno);
  return static_cast<int64_t>(end);
}

DosStatus TruncateHostFile(HostDescriptor file) {
  if (ftruncate(Descriptor(file), 0) != 0 || lseek(Descriptor(file), 0, SEEK_SET) != 0) {
    return DosErrorFromErrno(errno);
  }
  return DosOk{};
}

DosStatus CloseHostFile(HostDescriptor file) {
  // The descriptor is gone whatever close says; EINTR must not lead to a second close.
  if (close(Descriptor(file)) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
  return DosOk{};
}

DosError HostBadHandleError() {
  return DosErrorFromErrno(EBADF);
}

}  // namespace dos
