#include "bench/local_keys_cache.h"

#include <chrono>

namespace bench {
namespace {

// Zones change their offset on a quarter hour; a quarter hour that holds a change is asked of
// the C library each time.
constexpr std::time_t kWindowSeconds = 15 * 60;
constexpr std::time_t kDaySeconds = 24 * 60 * 60;
// A window's word: the quarter hour's number plus kQuarterBias, then the offset plus
// kOffsetBias in the low kOffsetBits bits. Offsets lie within a day either side.
constexpr int kOffsetBits = 20;
constexpr int64_t kOffsetBias = int64_t{1} << (kOffsetBits - 1);
constexpr int64_t kQuarterBias = int64_t{1} << 40;

constexpr std::time_t FloorDivide(std::time_t value, std::time_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

long OffsetAt(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local.tm_gmtoff;
}

}  // namespace

StampKeys LocalKeysCache::KeysOf(std::time_t when) {
  const std::time_t quarter = FloorDivide(when, kWindowSeconds);
  std::atomic<uint64_t>& window = windows_[static_cast<size_t>(quarter) % windows_.size()];
  const uint64_t tag = static_cast<uint64_t>(quarter + kQuarterBias) << kOffsetBits;
  uint64_t word = window.load(std::memory_order_relaxed);
  if ((word >> kOffsetBits) << kOffsetBits != tag) {
    const std::time_t start = quarter * kWindowSeconds;
    const long offset = OffsetAt(start);
    if (OffsetAt(start + kWindowSeconds - 1) != offset) return KeysOfTime(when);
    word = tag | static_cast<uint64_t>(offset + kOffsetBias);
    window.store(word, std::memory_order_relaxed);
  }
  const long offset =
      static_cast<long>(static_cast<int64_t>(word & ((1U << kOffsetBits) - 1)) - kOffsetBias);
  const std::time_t local = when + offset;
  const std::time_t days = FloorDivide(local, kDaySeconds);
  const int seconds = static_cast<int>(local - days * kDaySeconds);
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
  return KeysOfLocalFields(static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                           static_cast<int>(unsigned{date.day()}), seconds / 3600,
                           seconds / 60 % 60, seconds % 60);
}

}  // namespace bench
