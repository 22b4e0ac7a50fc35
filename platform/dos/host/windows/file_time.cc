#include "file_time.h"

#include <cstdint>
#include <limits>

namespace dos {

namespace {

constexpr int64_t kUnitsPerSecond = 10'000'000;
constexpr int64_t kUnitsAtUnixEpoch = 116'444'736'000'000'000;
constexpr unsigned kHighShift = 32;

}  // namespace

std::time_t TimeFromFileTime(const FILETIME& time) {
  const uint64_t units =
      (static_cast<uint64_t>(time.dwHighDateTime) << kHighShift) | time.dwLowDateTime;
  return static_cast<std::time_t>((static_cast<int64_t>(units) - kUnitsAtUnixEpoch) /
                                  kUnitsPerSecond);
}

std::optional<FILETIME> FileTimeFromTime(std::time_t when) {
  constexpr int64_t kEarliest = -kUnitsAtUnixEpoch / kUnitsPerSecond;
  constexpr int64_t kLatest =
      (std::numeric_limits<int64_t>::max() - kUnitsAtUnixEpoch) / kUnitsPerSecond;
  const auto seconds = static_cast<int64_t>(when);
  if (seconds < kEarliest || seconds > kLatest) return std::nullopt;
  const int64_t units = seconds * kUnitsPerSecond + kUnitsAtUnixEpoch;
  const uint64_t bits = static_cast<uint64_t>(units);
  return FILETIME{static_cast<DWORD>(bits), static_cast<DWORD>(bits >> kHighShift)};
}

}  // namespace dos
