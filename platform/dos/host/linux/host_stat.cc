#include "dos/host/host_stat.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "dos/text_table.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";

// A descriptor that closes when the table holding it goes.
struct KeptDescriptor {
  int value = -1;
  KeptDescriptor() = default;
  KeptDescriptor(const KeptDescriptor&) = delete;
  KeptDescriptor& operator=(const KeptDescriptor&) = delete;
  KeptDescriptor(KeptDescriptor&& other) noexcept : value(std::exchange(other.value, -1)) {}
  KeptDescriptor& operator=(KeptDescriptor&& other) noexcept {
    std::swap(value, other.value);
    return *this;
  }
  ~KeptDescriptor() {
    if (value >= 0) close(value);
  }
};
using KeptDirectories = TextTable<KeptDescriptor, kMostKeptDirectories>;

}  // namespace

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  if (stat(host_path.c_str(), &answer.info) != 0) answer.error = errno;
  return answer;
}

bool IsHostRoot(const std::string& host_path) {
  const HostStat directory = StatHostPath(host_path);
  const HostStat root = StatHostPath(kHostRoot);
  return directory.ok() && root.ok() && directory.info.st_dev == root.info.st_dev &&
         directory.info.st_ino == root.info.st_ino;
}

HostStat StatThroughKeptDirectory(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view()
                                    : std::string_view(host_path).substr(slash + 1);
  // "." and ".." are the directory's own business: their whole path is asked.
  if (name.empty() || name == "." || name == "..") return StatHostPath(host_path);
  // The directories this thread has opened, closed when the thread ends.
  thread_local KeptDirectories kept;
  const KeptDescriptor* directory = kept.FindOrAdd(
      slash == 0 ? std::string_view("/") : std::string_view(host_path).substr(0, slash),
      [](const std::string& path, KeptDescriptor& descriptor) {
        // A directory that cannot be opened now is asked by its whole path from then on.
        descriptor.value = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return true;
      });
  if (directory == nullptr || directory->value < 0) return StatHostPath(host_path);
  HostStat answer;
  // `name` runs to the end of `host_path`, so it ends in the string's zero byte.
  if (fstatat(directory->value, name.data(), &answer.info, 0) != 0) answer.error = errno;
  return answer;
}

KeptHostDirectory::KeptHostDirectory(const std::string& host_path)
    : descriptor_(open(host_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

KeptHostDirectory::~KeptHostDirectory() {
  if (descriptor_ >= 0) close(descriptor_);
}

KeptHostDirectory::KeptHostDirectory(KeptHostDirectory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

KeptHostDirectory& KeptHostDirectory::operator=(KeptHostDirectory&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

void KeptHostDirectory::Stat(const std::string& host_path, size_t name_length,
                             HostStat& answer) const {
  // The name runs to the end of `host_path`, so it ends in the string's zero byte.
  if (name_length == 0 || name_length >= host_path.size() ||
      !StatName(host_path.c_str() + (host_path.size() - name_length), answer)) {
    answer = StatHostPath(host_path);
  }
}

bool KeptHostDirectory::StatName(const char* name, HostStat& answer) const {
  if (descriptor_ < 0) return false;
  answer.error = fstatat(descriptor_, name, &answer.info, 0) != 0 ? errno : 0;
  return true;
}

}  // namespace dos
