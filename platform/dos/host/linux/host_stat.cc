#include "dos/host/host_stat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>

#include "descriptor_budget.h"
#include "dos/text_table.h"
#include "errno_error.h"
#include "long_path.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";

// A kept descriptor that closes, and gives its place in the budget back, when the table holding
// it goes.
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
  ~KeptDescriptor() { CloseKeptDirectory(value); }
};
using KeptDirectories = TextTable<KeptDescriptor, kMostKeptDirectories>;

// The directories this thread has opened for its stats, closed when the thread ends or they
// are asked back.
thread_local KeptDirectories kept_by_this_thread;
thread_local uint64_t asked_back_seen_by_this_thread = 0;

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
  return StatPath(a, first) == 0 && StatPath(b, second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

HostStat StatHostPath(const std::string& host_path) {
  HostStat answer;
  struct stat info;  // filled by a successful call, read only then
  PutAnswer(StatPath(host_path, info), info, answer);
  return answer;
}

bool IsHostRoot(const std::string& host_path) {
  return SameHostEntry(host_path, kHostRoot);
}

HostStat StatThroughKeptDirectory(const std::string& host_path, bool& opened_directory) {
  opened_directory = false;
  const size_t slash = host_path.rfind('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view()
                                    : std::string_view(host_path).substr(slash + 1);
  // "." and ".." are the directory's own business: their whole path is asked.
  if (name.empty() || name == "." || name == "..") return StatHostPath(host_path);
  if (KeptDescriptorsAskedBack(asked_back_seen_by_this_thread)) GiveBackThisThreadsDescriptors();
  const KeptDescriptor* directory = kept_by_this_thread.FindOrAdd(
      slash == 0 ? std::string_view("/") : std::string_view(host_path).substr(0, slash),
      [&opened_directory](const std::string& path, KeptDescriptor& descriptor) {
        // A directory that cannot be opened now (or finds no room) is asked by its whole path
        // from then on.
        descriptor.value = OpenKeptDirectory(path);
        opened_directory = true;
        return true;
      });
  if (directory == nullptr || directory->value < 0) return StatHostPath(host_path);
  HostStat answer;
  struct stat info;  // filled by a successful call, read only then
  // `name` runs to the end of `host_path`, so it ends in the string's zero byte.
  PutAnswer(fstatat(directory->value, name.data(), &info, 0), info, answer);
  return answer;
}

void GiveBackThisThreadsDescriptors() {
  kept_by_this_thread.Clear();
}

HostDirectory::HostDirectory(const std::string& host_path)
    : descriptor_(OpenKeptDirectory(host_path)) {
  // Asked back before it was opened does not count.
  KeptDescriptorsAskedBack(asked_back_seen_);
}

HostDirectory::~HostDirectory() {
  CloseKeptDirectory(descriptor_);
}

HostDirectory::HostDirectory(HostDirectory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), asked_back_seen_(other.asked_back_seen_) {}

HostDirectory& HostDirectory::operator=(HostDirectory&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  std::swap(asked_back_seen_, other.asked_back_seen_);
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
  if (descriptor_ >= 0 && KeptDescriptorsAskedBack(asked_back_seen_)) {
    CloseKeptDirectory(std::exchange(descriptor_, -1));
  }
  if (descriptor_ < 0) return false;
  struct stat info;  // filled by a successful call, read only then
  PutAnswer(fstatat(descriptor_, name, &info, 0), info, answer);
  return true;
}

}  // namespace dos
