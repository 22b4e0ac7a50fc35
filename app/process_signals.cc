#include "process_signals.h"

#include <array>
#include <cstddef>

#include "signal_cleanups.h"

namespace app {
namespace {

// Fixed storage, read by handlers: every room's cleanups fit with room to spare.
class CleanupList {
 public:
  void Add(SignalCleanup cleanup) {
    if (count_ < entries_.size()) entries_[count_++] = cleanup;
  }
  void RunAll() const {
    for (size_t i = 0; i < count_; ++i) entries_[i]();
  }

 private:
  std::array<SignalCleanup, 8> entries_{};
  size_t count_ = 0;
};

CleanupList ending_cleanups;
CleanupList stop_cleanups;

}  // namespace

void OnEndingSignal(SignalCleanup cleanup) {
  ending_cleanups.Add(cleanup);
}

void OnStopSignal(SignalCleanup cleanup) {
  stop_cleanups.Add(cleanup);
}

void RunEndingCleanups() {
  ending_cleanups.RunAll();
}

void RunStopCleanups() {
  stop_cleanups.RunAll();
}

}  // namespace app
