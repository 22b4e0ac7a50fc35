#include "dos/host/host_stat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>

#include "dos/text_table.h"
#include "errno_error.h"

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

HostEntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return HostEntryKind::kFile;
  if (S_ISDIR(mode)) return HostEntryKind::kDirectory;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return HostEntryKind::kDevice;
  return HostEntryKind::kOther;
}

// The answer of a stat call that returned `result` into `info`.
void PutAnswer(int result, const struct stat& info, HostStat& answer) {
  if (result != 0) {
    answer.error = HostErrorFromErrno(errno);
    return;
  }
  answer.error = kHostOk;
  answer.info.kind = KindOf(info.st_mode);
  answer.info.read_only = (info.st_mode & S_IWUSR) == 0;
  answer.info.size = info.st_size < 0 ? 0 : static_cast<uint64_t>(info.st_size);
  answer.info.modified = info.st_mtime;
}

}  // namespace

bool SameHostEntry(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  struct stat info {};
  PutAnswer(stat(host_path.c_str(), &info), info, answer);
  return answer;
}

bool IsHostRoot(const std::string& host_path) {
  return SameHostEntry(host_path, kHostRoot);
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
  struct stat info {};
  // `name` runs to the end of `host_path`, so it ends in the string's zero byte.
  PutAnswer(fstatat(directory->value, name.data(), &info, 0), info, answer);
  return answer;
}

HostDirectory::HostDirectory(const std::string& host_path)
    : descriptor_(open(host_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

HostDirectory::~HostDirectory() {
  if (descriptor_ >= 0) close(descriptor_);
}

HostDirectory::HostDirectory(HostDirectory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

HostDirectory& HostDirectory::operator=(HostDirectory&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

void HostDirectory::Stat(const std::string& host_path, size_t name_length, HostStat& answer) const {
  // The name runs to the end of `host_path`, so it ends in the string's zero byte.
  if (name_length == 0 || name_length >= host_path.size() ||
      !StatName(host_path.c_str() + (host_path.size() - name_length), answer)) {
    answer = StatHostPath(host_path);
  }
}

bool HostDirectory::StatName(const char* name, HostStat& answer) const {
  if (descriptor_ < 0) return false;
  struct stat info {};
  PutAnswer(fstatat(descriptor_, name, &info, 0), info, answer);
  return true;
}

}  // namespace dos
