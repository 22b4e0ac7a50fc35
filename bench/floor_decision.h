// The floor's decision for one area: the two files' modification times as 2-second DOS stamps
// in local time, compared by date, then by time; equal is not newer.
#pragma once

#include <cstdint>
#include <ctime>

namespace bench {

struct StampKeys {
  int32_t date = 0;  // YYYYMMDD; 0 for a file that is missing
  int32_t time = 0;  // hhmmss with the seconds rounded down to even
};

// The keys of a local calendar time (month and day from 1), clamped to the years a DOS stamp
// holds (1980 to 2107).
StampKeys KeysOfLocalFields(int year, int month, int day, int hour, int minute, int second);
// The keys of a modification time, taken in local time.
StampKeys KeysOfTime(std::time_t when);
// The keys of the file at `host_path`, or zero keys when it cannot be found.
StampKeys KeysOfFile(const char* host_path);
bool ListIsNewer(const StampKeys& list, const StampKeys& index);

}  // namespace bench
