#include "dos/host/held_length.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace dos {

namespace {

// Process-wide, for the signal handler: the descriptor under a lease, and whether the kernel
// has asked for it back. One lease at a time.
std::atomic<int> leased_descriptor{-1};
std::atomic<bool> lease_broken{false};

// ThreadSanitizer runs a signal's handler at points of its own, never inside a system call:
// a truncation made by the thread that holds the lease would wait for the kernel to take it.
#if defined(__SANITIZE_THREAD__)
constexpr bool kLeases = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kLeases = false;
#else
constexpr bool kLeases = true;
#endif
#else
constexpr bool kLeases = true;
#endif

int LeaseSignal() {
  return SIGRTMIN;
}

void LetGoOf(int descriptor) {
  lease_broken.store(true);
  // The program that waits goes on from here; the walk asks the system from its next call.
  fcntl(descriptor, F_SETLEASE, F_UNLCK);
}

void LetGo(int, siginfo_t* info, void*) {
  const int saved = errno;
  const int descriptor = leased_descriptor.load();
  // SIGIO comes instead of the chosen signal when the queue of those is full, without a
  // descriptor: it lets go too.
  if (descriptor >= 0 && (info->si_signo == SIGIO || info->si_fd == descriptor)) {
    LetGoOf(descriptor);
  }
  errno = saved;
}

// Installs the handler for `signal_number` unless the program has a use of its own for it.
bool Handle(int signal_number) {
  struct sigaction old {};
  if (sigaction(signal_number, nullptr, &old) != 0) return false;
  if ((old.sa_flags & SA_SIGINFO) != 0 && old.sa_sigaction == LetGo) return true;
  if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return false;
  struct sigaction action {};
  action.sa_sigaction = LetGo;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  return sigaction(signal_number, &action, nullptr) == 0;
}

// Filesystems whose files change only through this machine's kernel, which breaks a lease
// before any change. A network share, FUSE or an overlay can change a file behind it.
bool LocalFilesystem(int descriptor) {
  struct statfs info {};
  if (fstatfs(descriptor, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:  // vfat
    case 0x2011BAB0UL:       // exFAT
    case 0x7366746EUL:       // ntfs3
      return true;
    default:
      return false;
  }
}

// Takes a read lease on `descriptor` and answers its length under it, or false.
bool TakeLease(int descriptor, int64_t& length) {
  if (!kLeases || !LocalFilesystem(descriptor) || !Handle(LeaseSignal()) || !Handle(SIGIO)) {
    return false;
  }
  if (fcntl(descriptor, F_SETSIG, LeaseSignal()) != 0 ||
      fcntl(descriptor, F_SETOWN, getpid()) != 0) {
    return false;
  }
  int none = -1;
  if (!leased_descriptor.compare_exchange_strong(none, descriptor)) return false;
  lease_broken.store(false);
  // Refused on a file that is open for writing anywhere, on a file of another owner, and where
  // leases are switched off.
  if (fcntl(descriptor, F_SETLEASE, F_RDLCK) != 0) {
    leased_descriptor.store(-1);
    return false;
  }
  // Asked under the lease: from here on the length changes only after the handler has run.
  const off_t end = lseek(descriptor, 0, SEEK_END);
  if (end < 0) {
    leased_descriptor.store(-1);
    fcntl(descriptor, F_SETLEASE, F_UNLCK);
    return false;
  }
  length = end;
  return true;
}

}  // namespace

void LetGoOfHeldLength() {
  const int saved = errno;
  const int descriptor = leased_descriptor.load();
  if (descriptor >= 0) LetGoOf(descriptor);
  errno = saved;
}

HeldLength::~HeldLength() {
  Forget(held_);
}

DosResult<int64_t> HeldLength::Of(HostDescriptor file) {
  if (file == held_) {
    if (!lease_broken.load()) return length_;
    // The handler has let go already.
    held_ = kNone;
    leased_descriptor.store(-1);
  }
  asks_in_a_row_ = file == last_asked_ ? asks_in_a_row_ + 1 : 1;
  last_asked_ = file;
  if (asks_in_a_row_ >= kAsksBeforeHeld && !tried_ && held_ == kNone) {
    tried_ = true;
    if (TakeLease(static_cast<int>(file), length_)) {
      held_ = file;
      return length_;
    }
  }
  // Cheaper than asking for the file's attributes.
  return SeekHostFileToEnd(file);
}

void HeldLength::Forget(HostDescriptor file) {
  if (file == kNone) return;
  if (file == last_asked_) last_asked_ = kNone;
  if (file != held_) return;
  held_ = kNone;
  // First, so that a late signal finds nothing to let go (the number may soon name another file).
  leased_descriptor.store(-1);
  fcntl(static_cast<int>(file), F_SETLEASE, F_UNLCK);
}

bool HeldLength::Holds(HostDescriptor file) const {
  return file != kNone && file == held_ && !lease_broken.load();
}

}  // namespace dos
