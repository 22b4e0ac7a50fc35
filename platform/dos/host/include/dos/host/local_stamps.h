// A host time as the packed date and time words of a DOS directory entry, in local time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "dos/date_time_words.h"

namespace dos {

// Local time (TZ honoured), seconds halved and rounded down; times before 1980 give
// 1980-01-01 00:00:00 and times after 2107 give 2107-12-31 23:59:58.
DosTimestamp TimestampFromHostTime(std::time_t when);

// The same stamps, with what local time is through each hour asked kept (a board's files
// mostly share a few dozen hours), so that a stamp is plain arithmetic. An hour is kept only
// when local time at both its ends is that arithmetic exactly, so an hour that holds a change
// of the clock (or a leap second) is asked of the system each time; a change of zone (tzset)
// drops what was kept.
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
  // One hour of universal time in local time. With an offset of half or quarter hours the
  // hour may run past local midnight, into the next day.
  struct KeptHour {
    std::time_t hour = -1;         // hours since 1970 in universal time; -1: none
    std::time_t first_second = 0;  // the local second of the day its first second falls on
    uint16_t date = 0;             // the date word of that day
    uint16_t next_date = 0;        // and of the day after it
  };
  static constexpr size_t kKeptHours = 64;
  static Zone CurrentZone();
  // Fills `slot` for `hour`, when the arithmetic holds through it and both its days lie in
  // the years a stamp can hold; false when they do not.
  static bool Keep(std::time_t hour, KeptHour& slot);

  Zone zone_;
  std::array<KeptHour, kKeptHours> hours_{};
};

}  // namespace dos
