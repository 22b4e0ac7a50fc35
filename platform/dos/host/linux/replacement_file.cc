#include "dos/host/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>

#include "descriptor_budget.h"
#include "errno_error.h"
#include "kept_attributes.h"
#include "stale_replacements.h"

namespace dos {

namespace {

// The host's path separators.
constexpr std::string_view kSeparators = "/";

constexpr mode_t kNewFileMode = 0666;
constexpr int kNameAttempts = 100;

// The temporary files a signal handler must remove: fixed storage, so that the handler reads
// nothing that a half-done allocation could have left behind. A slot's path is written whole
// before the slot is marked used, and the process has one thread, so a handler that
// interrupts a change sees a slot either unused or with its whole path. The marks lie apart
// from the paths, so that looking for a free slot touches no page of a path not in use.
constexpr size_t kPendingSlots = 4;
std::array<std::atomic<bool>, kPendingSlots> pending_used{};
std::array<std::array<char, PATH_MAX>, kPendingSlots> pending_paths{};

void AddPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (size_t slot = 0; slot < kPendingSlots; ++slot) {
    if (pending_used[slot].load()) continue;
    std::memcpy(pending_paths[slot].data(), path.c_str(), path.size() + 1);
    pending_used[slot].store(true);
    return;
  }
}

void RemovePending(const std::string& path) {
  for (size_t slot = 0; slot < kPendingSlots; ++slot) {
    if (pending_used[slot].load() && path == pending_paths[slot].data()) {
      pending_used[slot].store(false);
    }
  }
}

// Whether the name may be replaced: what a create of it would refuse is refused here too.
// `old_file` is what the name holds when that is a regular file.
DosStatus CheckReplaceable(const std::string& final_path, std::optional<struct stat>& old_file) {
  struct stat info {};
  if (lstat(final_path.c_str(), &info) != 0) {
    if (errno == ENOENT) return DosOk{};
    return CreateDosErrorFromErrno(errno);
  }
  if (S_ISLNK(info.st_mode)) return DosOk{};
  if (S_ISDIR(info.st_mode)) return DosError{DosFailure::kPathFileAccess};
  if (!S_ISREG(info.st_mode)) return DosError{DosFailure::kDeviceUnavailable};
  if (access(final_path.c_str(), W_OK) != 0) return CreateDosErrorFromErrno(errno);
  old_file = info;
  return DosOk{};
}

// The part of a temporary name nobody can foresee. getrandom takes no descriptor, so a
// process that has run out of them still names its file; the clock stands in for it only
// where the kernel has no getrandom.
uint64_t RandomPart() {
  uint64_t random = 0;
  if (getrandom(&random, sizeof random, 0) == sizeof random) return random;
  static std::atomic<uint64_t> calls{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<uint64_t>(now) * 0x9e3779b97f4a7c15U + calls++;
}

}  // namespace

DosResult<ReplacementFile> CreateReplacementFile(const std::string& final_path) {
  std::optional<struct stat> old_file;
  const DosStatus replaceable = CheckReplaceable(final_path, old_file);
  if (!replaceable.ok()) return replaceable.error();
  RemoveStaleReplacementFiles(final_path);
  ReplacementFile file;
  file.final_path = final_path;
  int descriptor = -1;
  // A name someone else put there first, file or link, is passed over for another.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    file.temporary_path = TemporaryName(final_path, kSeparators, getpid(), RandomPart());
    // Registered first, so that a signal between the create and the registration cannot
    // leave the file behind.
    AddPending(file.temporary_path);
    descriptor = OpenWithRoom([&] {
      return open(file.temporary_path.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    });
    if (descriptor >= 0) break;
    const int error = errno;
    RemovePending(file.temporary_path);
    if (error != EEXIST) return CreateDosErrorFromErrno(error);
  }
  if (descriptor < 0) return DosError{DosFailure::kPathFileAccess};
  HoldTemporaryFile(descriptor);
  if (old_file) KeepFileAttributes(descriptor, final_path, *old_file);
  file.descriptor = descriptor;
  return file;
}

DosStatus CommitReplacementFile(const ReplacementFile& file) {
  const int renamed = rename(file.temporary_path.c_str(), file.final_path.c_str());
  const int error = errno;
  if (renamed != 0) unlink(file.temporary_path.c_str());
  RemovePending(file.temporary_path);
  if (renamed != 0) return DosErrorFromErrno(error);
  return DosOk{};
}

void DiscardReplacementFile(const ReplacementFile& file) {
  unlink(file.temporary_path.c_str());
  RemovePending(file.temporary_path);
}

HostError EmptyReplacedFile(const ReplacementFile& file) {
  // Without waiting: a FIFO put at the name since must not hold the run.
  const int descriptor = OpenWithRoom([&] {
    return open(file.final_path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  // No file there, or a FIFO nobody reads: no earlier plan stays at the name.
  if (descriptor < 0)
    return errno == ENOENT || errno == ENXIO ? kHostOk : HostErrorFromErrno(errno);
  struct stat info {};
  // What is no regular file (a device put there since) holds no earlier plan.
  const bool emptied =
      fstat(descriptor, &info) == 0 && (!S_ISREG(info.st_mode) || ftruncate(descriptor, 0) == 0);
  const HostError error = emptied ? kHostOk : HostErrorFromErrno(errno);
  close(descriptor);
  return error;
}

void RemovePendingReplacementFiles() {
  for (size_t slot = 0; slot < kPendingSlots; ++slot) {
    if (pending_used[slot].load()) unlink(pending_paths[slot].data());
  }
}

}  // namespace dos
