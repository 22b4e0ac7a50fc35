#include "stale_replacements.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/host/host_directory.h"
#include "dos/host/replacement_file.h"

namespace dos {

namespace {

bool ProcessIsGone(uint64_t process) {
  return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void RemoveIfUnheld(const std::string& path) {
  // Nothing but a regular file is opened: opening a device may act on it.
  struct stat listed {};
  if (lstat(path.c_str(), &listed) != 0 || !S_ISREG(listed.st_mode)) return;
  const int descriptor =
      open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat opened {};
  struct stat named {};
  if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
      flock(descriptor, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
      SameFile(opened, named)) {
    unlink(path.c_str());
  }
  close(descriptor);
}

}  // namespace

void HoldTemporaryFile(int descriptor) {
  flock(descriptor, LOCK_EX | LOCK_NB);
}

void RemoveStaleReplacementFiles(const std::string& final_path) {
  const size_t slash = final_path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : final_path.substr(0, slash + 1);
  const std::string final_name =
      slash == std::string::npos ? final_path : final_path.substr(slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : directory;
  // Unreadable: nothing is removed, and the run goes on as before.
  ForEachHostName(directory, [&](std::string_view name) {
    const std::optional<uint64_t> process = TemporaryNameProcess(name, final_name);
    if (process && ProcessIsGone(*process)) RemoveIfUnheld(prefix + std::string(name));
  });
}

}  // namespace dos
