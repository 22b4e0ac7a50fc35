#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "dos/host_stat.h"

namespace dos {

namespace {

constexpr char kHostRoot[] = "/";

// A directory's path hashed eight bytes at a time: it is hashed for every name statted.
uint64_t HashOfPath(std::string_view path) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  uint64_t hash = path.size() * kMultiplier;
  const char* at = path.data();
  size_t left = path.size();
  for (; left >= sizeof(uint64_t); left -= sizeof(uint64_t), at += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, at, left);
  hash = (hash ^ tail) * kMultiplier;
  return hash ^ (hash >> 32);
}

constexpr size_t kSlots = 2 * kMostKeptDirectories;
static_assert((kSlots & (kSlots - 1)) == 0, "a slot is found by masking the hash");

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

KeptDirectories::~KeptDirectories() {
  for (const Slot& slot : slots_) {
    if (slot.used && slot.descriptor >= 0) close(slot.descriptor);
  }
}

int KeptDirectories::Find(std::string_view directory) {
  if (last_ != nullptr && last_->path == directory) return last_->descriptor;
  if (slots_.empty()) slots_.resize(kSlots);
  const uint64_t hash = HashOfPath(directory);
  for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    Slot& slot = slots_[i];
    if (!slot.used) {
      if (count_ >= kMostKeptDirectories) return -1;
      slot.used = true;
      slot.hash = hash;
      slot.path = directory;
      // A directory that cannot be opened now is asked by its whole path from then on.
      slot.descriptor = open(slot.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ++count_;
    } else if (slot.hash != hash || slot.path != directory) {
      continue;
    }
    last_ = &slot;
    return slot.descriptor;
  }
}

HostStat KeptDirectories::Stat(const std::string& host_path, size_t name_length) {
  const std::string_view name = std::string_view(host_path).substr(
      host_path.size() - std::min(name_length, host_path.size()));
  const size_t slash = host_path.size() - name.size() - 1;
  // "." and ".." are the directory's own business: their whole path is asked.
  if (name.empty() || name == "." || name == ".." || name.size() >= host_path.size() ||
      host_path[slash] != '/') {
    return StatHostPath(host_path);
  }
  const int directory =
      Find(slash == 0 ? std::string_view("/") : std::string_view(host_path).substr(0, slash));
  if (directory < 0) return StatHostPath(host_path);
  HostStat answer;
  // `name` runs to the end of `host_path`, so it ends in the string's zero byte.
  if (fstatat(directory, name.data(), &answer.info, 0) != 0) answer.error = errno;
  return answer;
}

HostStat StatThroughKeptDirectory(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return StatHostPath(host_path);
  thread_local KeptDirectories kept;
  return kept.Stat(host_path, host_path.size() - slash - 1);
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
