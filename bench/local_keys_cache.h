// Modification times converted to stamp keys by many threads at once: the C library converts
// local time under one lock for the whole process, which threads that convert a time per file
// queue on. This keeps the zone's offset for each quarter hour met, shared by the threads, and
// does the calendar arithmetic itself.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>

#include "bench/floor_decision.h"

namespace bench {

class LocalKeysCache {
 public:
  // The same keys as KeysOfTime(when); safe to call from several threads.
  StampKeys KeysOf(std::time_t when);

 private:
  // 0 while empty, else a quarter hour and the offset throughout it, packed.
  std::array<std::atomic<uint64_t>, 1024> windows_{};
};

}  // namespace bench
