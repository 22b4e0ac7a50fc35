#include "bench/floor_directories.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace bench {

FloorDirectories::~FloorDirectories() {
  for (const auto& [path, directory] : directories_) {
    if (directory->fd >= 0) close(directory->fd);
  }
}

const FloorDirectories::Directory& FloorDirectories::Get(std::string_view path) {
  Directory* directory = nullptr;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::unique_ptr<Directory>& entry = directories_[std::string(path)];
    if (entry == nullptr) entry = std::make_unique<Directory>();
    directory = entry.get();
  }
  std::call_once(directory->ready, [&] { Open(*directory, path); });
  return *directory;
}

void FloorDirectories::Open(Directory& directory, std::string_view path) {
  const std::string whole(path.empty() ? "." : path);
  if (!capitals_) {
    // A descriptor only to look names up at: fstatat needs no read access to the directory.
    directory.fd = open(whole.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return;
  }
  // The current directory and the root are taken as they are.
  if (path.empty() || path == "/") {
    directory.fd = open(whole.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory.fd >= 0) directory.listing.Read(directory.fd);
    return;
  }
  const size_t slash = path.rfind('/');
  const std::string_view parent_path = slash == std::string_view::npos ? ""
                                       : slash == 0                    ? "/"
                                                                       : path.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const Directory& parent = Get(parent_path);
  const char* host_name = parent.fd < 0 ? nullptr : parent.listing.Find(name);
  if (host_name == nullptr) return;
  directory.fd = openat(parent.fd, host_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory.fd >= 0) directory.listing.Read(directory.fd);
}

}  // namespace bench
