#include "dos/host/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "errno_error.h"
#include "long_path.h"

namespace dos {

namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { closedir(dir); }
};

// As opendir(3) opens it, by a path of any length.
DIR* OpenDirectory(const std::string& host_directory) {
  const int descriptor = OpenPath(host_directory, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  DIR* dir = fdopendir(descriptor);
  if (dir == nullptr) {
    const int error = errno;
    close(descriptor);
    errno = error;
  }
  return dir;
}

}  // namespace

HostError ForEachHostName(const std::string& host_directory,
                          const std::function<void(std::string_view)>& each) {
  std::unique_ptr<DIR, CloseDirectory> dir(OpenDirectory(host_directory));
  if (!dir) return HostErrorFromErrno(errno);
  while (const dirent* entry = readdir(dir.get())) each(entry->d_name);
  return kHostOk;
}

}  // namespace dos
