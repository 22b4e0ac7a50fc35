#include "descriptor_budget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "long_path.h"

namespace dos {

namespace {

// The table grown before the first helper starts holds descriptors 0 to 1023; one past it would
// grow the table while helpers run, which stalls every thread's open.
constexpr long kTableSlots = 1024;
// Left for what is opened a moment at a time: FAREA.DAT, the batch file, a listing for the walk
// and each helper at once.
constexpr long kMomentaryRoom = 32;
// Kept descriptors take at most this part of what is left beyond that.
constexpr long kKeptShare = 2;
// Waiting for other threads' momentary descriptors to close: a listing is read in
// microseconds, so two seconds of waiting means the descriptors are held elsewhere.
constexpr auto kFirstWait = std::chrono::microseconds(50);
constexpr auto kLongestWait = std::chrono::milliseconds(5);
constexpr int kMostAttempts = 400;

// How many descriptors the process holds now.
long OpenDescriptors(long limit) {
  if (DIR* listing = opendir("/proc/self/fd")) {
    long count = 0;
    while (const dirent* entry = readdir(listing)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(listing);
    // The listing's own descriptor was among them.
    return count - 1;
  }
  long count = 0;
  for (int descriptor = 0; descriptor < std::min(limit, kTableSlots); ++descriptor) {
    count += fcntl(descriptor, F_GETFD) != -1 ? 1 : 0;
  }
  return count;
}

// A small board keeps a few directories: under a limit that leaves room for them, they are
// kept before the descriptors are counted, which costs a listing of /proc/self/fd. Where
// inherited descriptors fill the limit all the same, a momentary open that finds no room asks
// the kept ones back.
constexpr long kKeptBeforeCounting = 8;
constexpr long kLeastLimitForUncounted = 256;

struct Budget {
  std::atomic<long> places{0};                    // kept descriptors that may still be opened
  std::atomic<bool> short_of_descriptors{false};  // once seen, nothing more is kept
  std::once_flag counted;
  long most = kTableSlots;

  Budget() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      most = std::min(most, static_cast<long>(limit.rlim_cur));
    }
    if (most < kLeastLimitForUncounted) {
      CountTheRest();
    } else {
      places.store(kKeptBeforeCounting, std::memory_order_relaxed);
    }
  }

  // The whole budget, a share of what the process holds besides its kept descriptors, less
  // the places given before the count.
  void CountTheRest() {
    std::call_once(counted, [this] {
      const long uncounted = most < kLeastLimitForUncounted ? 0 : kKeptBeforeCounting;
      const long kept = uncounted - places.load(std::memory_order_relaxed);
      const long room = most - (OpenDescriptors(most) - kept) - kMomentaryRoom;
      places.fetch_add(std::max(room / kKeptShare, 0L) - uncounted, std::memory_order_relaxed);
    });
  }

  // Whether a place was taken.
  bool Take() {
    if (places.fetch_sub(1, std::memory_order_relaxed) > 0) return true;
    places.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
};

Budget& TheBudget() {
  static Budget budget;
  return budget;
}

}  // namespace

std::atomic<uint64_t> kept_descriptors_asked_back{0};

int OpenKeptDirectory(const std::string& path) {
  Budget& budget = TheBudget();
  if (budget.short_of_descriptors.load(std::memory_order_relaxed)) return -1;
  if (!budget.Take()) {
    budget.CountTheRest();
    if (!budget.Take()) return -1;
  }
  const int descriptor =
      OpenPath(path, O_PATH | O_DIRECTORY | O_CLOEXEC, WhenOutOfDescriptors::kFail);
  if (descriptor < 0) {
    // More descriptors are in use than the budget knew of: keeping stops here.
    if (errno == EMFILE || errno == ENFILE) {
      budget.short_of_descriptors.store(true, std::memory_order_relaxed);
    }
    budget.places.fetch_add(1, std::memory_order_relaxed);
  }
  return descriptor;
}

void CloseKeptDirectory(int descriptor) {
  if (descriptor < 0) return;
  close(descriptor);
  TheBudget().places.fetch_add(1, std::memory_order_relaxed);
}

bool RoomMadeAfter(int error, int& attempt) {
  if ((error != EMFILE && error != ENFILE) || attempt >= kMostAttempts) {
    errno = error;
    return false;
  }
  Budget& budget = TheBudget();
  budget.short_of_descriptors.store(true, std::memory_order_relaxed);
  kept_descriptors_asked_back.fetch_add(1, std::memory_order_relaxed);
  GiveBackThisThreadsDescriptors();
  // This thread's own were given back at once: try again before waiting on the others.
  if (attempt > 0)
    std::this_thread::sleep_for(
        std::min<std::chrono::microseconds>(kFirstWait * attempt, kLongestWait));
  ++attempt;
  return true;
}

}  // namespace dos
