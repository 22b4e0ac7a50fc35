// A host time as the packed date and time words of a DOS directory entry.
#pragma once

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

}  // namespace dos
