// A host time as the packed date and time words of a DOS directory entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>

namespace dos {

struct DosTimestamp {
  uint16_t date = 0;  // packed as dos/date_time_words.h lays it out
  uint16_t time = 0;
};

// Local time (TZ honoured), seconds halved and rounded down; times before 1980 give
// 1980-01-01 00:00:00 and times after 2107 give 2107-12-31 23:59:58.
DosTimestamp TimestampFromHostTime(std::time_t when);

// The same stamps, with the offset of local time kept for each hour asked (a board's files
// mostly share a few dozen hours), so that the calendar is plain arithmetic. An hour is kept
// only when local time at both its ends is that arithmetic exactly, so an hour that holds a
// change of the clock (or a leap second) is asked of the system each time; a change of zone
// (tzset) drops what was kept.
class LocalStamps {
 public:
  DosTimestamp FromHostTime(std::time_t when);

 private:
  // The zone the hours were kept in, as the last tzset left it.
  struct Zone {
    const char* standard_name = nullptr;
    const char* summer_name = nullptr;
    long west_of_utc = 0;
    friend bool operator==(const Zone&, const Zone&) = default;
  };
  struct KeptHour {
    std::time_t hour = -1;  // hours since 1970 in universal time; -1: none
    long offset = 0;        // local time minus universal time, in seconds, through the hour
  };
  static constexpr size_t kKeptHours = 64;
  static Zone CurrentZone();
  // The slot of `hour`, filled when the arithmetic holds through it; nothing when it does not.
  const KeptHour* Keep(std::time_t hour);

  Zone zone_;
  std::array<KeptHour, kKeptHours> hours_{};
  struct KeptDay {
    std::time_t day = -1;  // days since 1970 in local time; -1: none
    uint16_t date = 0;     // that day's date word
  };
  static constexpr size_t kKeptDays = 64;
  std::array<KeptDay, kKeptDays> days_{};
};

}  // namespace dos
