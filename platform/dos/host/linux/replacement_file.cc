#include "dos/host/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "errno_error.h"

namespace dos {

namespace {

// The host's path separators.
constexpr std::string_view kSeparators = "/";

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;
constexpr int kNameAttempts = 100;

// The temporary files a signal handler must remove: fixed storage, so that the handler reads
// nothing that a half-done allocation could have left behind. A slot's path is written whole
// before the slot is marked used, and the process has one thread, so a handler that
// interrupts a change sees a slot either unused or with its whole path.
constexpr size_t kPendingSlots = 4;
struct PendingSlot {
  std::atomic<bool> used{false};
  std::array<char, PATH_MAX> path{};
};
std::array<PendingSlot, kPendingSlots> pending_slots;

void AddPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (PendingSlot& slot : pending_slots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
    slot.used.store(true);
    return;
  }
}

void RemovePending(const std::string& path) {
  for (PendingSlot& slot : pending_slots) {
    if (slot.used.load() && path == slot.path.data()) slot.used.store(false);
  }
}

// Whether the name may be replaced: what a create of it would refuse is refused here too.
DosStatus CheckReplaceable(const std::string& final_path, mode_t& mode) {
  struct stat info {};
  if (lstat(final_path.c_str(), &info) != 0) {
    if (errno == ENOENT) return DosOk{};
    return CreateDosErrorFromErrno(errno);
  }
  if (S_ISLNK(info.st_mode)) return DosOk{};
  if (S_ISDIR(info.st_mode)) return DosError{DosFailure::kPathFileAccess};
  if (!S_ISREG(info.st_mode)) return DosError{DosFailure::kDeviceUnavailable};
  if (access(final_path.c_str(), W_OK) != 0) return CreateDosErrorFromErrno(errno);
  mode = info.st_mode & kPermissionBits;
  return DosOk{};
}

}  // namespace

DosResult<ReplacementFile> CreateReplacementFile(const std::string& final_path) {
  mode_t kept_mode = 0;
  const DosStatus replaceable = CheckReplaceable(final_path, kept_mode);
  if (!replaceable.ok()) return replaceable.error();
  static std::atomic<unsigned> counter{0};
  const std::string prefix = TemporaryNamePrefix(final_path, kSeparators, getpid());
  ReplacementFile file;
  file.final_path = final_path;
  int descriptor = -1;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    file.temporary_path = prefix + "." + std::to_string(counter++);
    // Registered first, so that a signal between the create and the registration cannot
    // leave the file behind.
    AddPending(file.temporary_path);
    descriptor = open(file.temporary_path.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    if (descriptor >= 0) break;
    const int error = errno;
    RemovePending(file.temporary_path);
    if (error != EEXIST) return CreateDosErrorFromErrno(error);
  }
  if (descriptor < 0) return DosError{DosFailure::kPathFileAccess};
  // The new file keeps the permissions the old one had.
  if (kept_mode != 0) fchmod(descriptor, kept_mode);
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

void RemovePendingReplacementFiles() {
  for (PendingSlot& slot : pending_slots) {
    if (slot.used.load()) unlink(slot.path.data());
  }
}

}  // namespace dos
