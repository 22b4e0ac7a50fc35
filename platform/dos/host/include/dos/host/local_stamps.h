// A host time as the packed date and time words of a DOS directory entry, in local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "dos/date_time_words.h"

namespace dos {

// Local time (TZ honoured), seconds halved and rounded down; times before 1980 give
// 1980-01-01 00:00:00 and times after 2107 give 2107-12-31 23:59:58.
DosTimestamp TimestampFromHostTime(std::time_t when);

// The same stamps, as the host makes them fastest. On Linux what local time is through each
// hour asked is kept (a board's files mostly share a few dozen hours), so that a stamp is plain
// arithmetic: an hour is kept only when local time at both its ends is that arithmetic exactly,
// so an hour that holds a change of the clock (or a leap second) is asked of the system each
// time, and a change of zone (tzset) drops what was kept. Windows turns every time by the one
// bias in force and keeps nothing.
class LocalStamps {
 public:
  LocalStamps();
  ~LocalStamps();
  LocalStamps(const LocalStamps&) = delete;
  LocalStamps& operator=(const LocalStamps&) = delete;

  DosTimestamp FromHostTime(std::time_t when);

 private:
  // What the host keeps between stamps, if anything.
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

}  // namespace dos
