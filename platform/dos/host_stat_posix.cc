#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "dos/host_stat.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The directories this thread has opened, closed when the thread ends.
class KeptDirectories {
 public:
  KeptDirectories() = default;
  KeptDirectories(const KeptDirectories&) = delete;
  KeptDirectories& operator=(const KeptDirectories&) = delete;
  ~KeptDirectories() {
    for (const auto& [path, descriptor] : descriptors_) {
      if (descriptor >= 0) close(descriptor);
    }
  }

  // A descriptor of `directory`, or -1 when it cannot be opened (then the whole path is used).
  int Find(std::string_view directory) {
    const auto it = descriptors_.find(directory);
    if (it != descriptors_.end()) return it->second;
    if (descriptors_.size() >= kMostKeptDirectories) return -1;
    const std::string path(directory);
    const int descriptor = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened now is asked by its whole path from then on.
    descriptors_.emplace(path, descriptor);
    return descriptor;
  }

 private:
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> descriptors_;
};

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
  thread_local KeptDirectories kept;
  const int directory =
      kept.Find(slash == 0 ? std::string_view("/") : std::string_view(host_path).substr(0, slash));
  if (directory < 0) return StatHostPath(host_path);
  HostStat answer;
  // `name` runs to the end of `host_path`, so it ends in the string's zero byte.
  if (fstatat(directory, name.data(), &answer.info, 0) != 0) answer.error = errno;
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

HostStat KeptHostDirectory::Stat(const std::string& host_path, size_t name_length) const {
  if (descriptor_ < 0 || name_length == 0 || name_length >= host_path.size()) {
    return StatHostPath(host_path);
  }
  HostStat answer;
  // The name runs to the end of `host_path`, so it ends in the string's zero byte.
  if (fstatat(descriptor_, host_path.c_str() + (host_path.size() - name_length), &answer.info, 0) !=
      0) {
    answer.error = errno;
  }
  return answer;
}

}  // namespace dos
