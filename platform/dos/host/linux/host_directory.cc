#include "dos/host/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "errno_error.h"
#include "long_path.h"

namespace dos {

namespace {

// What getdents64 fills at a time: as much as readdir(3) asks for.
constexpr size_t kListingBuffer = 32768;

// Closes the listing's descriptor however the listing ends.
struct ClosedAtEnd {
  int descriptor;
  ~ClosedAtEnd() { close(descriptor); }
};

}  // namespace

// getdents64 on a descriptor opened by a path of any length: readdir(3) would first ask the
// descriptor's kind and flags, which O_DIRECTORY has settled.
HostError ForEachHostName(const std::string& host_directory,
                          const std::function<void(std::string_view)>& each) {
  const int descriptor = OpenPath(host_directory, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return HostErrorFromErrno(errno);
  const ClosedAtEnd closing{descriptor};
  // Left uninitialised: the kernel writes what is read.
  const std::unique_ptr<char[]> buffer(new char[kListingBuffer]);
  for (;;) {
    const ssize_t filled = getdents64(descriptor, buffer.get(), kListingBuffer);
    // A failure part of the way through ends the listing, as readdir(3) ends it.
    if (filled <= 0) return kHostOk;
    for (ssize_t at = 0; at < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
      each(entry->d_name);
      at += entry->d_reclen;
    }
  }
}

}  // namespace dos
