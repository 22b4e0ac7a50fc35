#include "dos/host/local_stamps.h"

#include <windows.h>

#include "dos/date_time_words.h"
#include "file_time.h"

namespace dos {

namespace {

constexpr int kLastYear = 2107;

}  // namespace

// Windows turns a file time into DOS words itself, in local time by the bias now in force
// (as Windows does for a FAT disk), the seconds halved and rounded down.
DosTimestamp TimestampFromHostTime(std::time_t when) {
  const DosTimestamp earliest{PackDate(kFirstDosYear, 1, 1), PackTime(0, 0, 0)};
  const DosTimestamp latest{PackDate(kLastYear, 12, 31), PackTime(23, 59, 58)};
  const std::optional<FILETIME> universal = FileTimeFromTime(when);
  if (!universal) return when < 0 ? earliest : latest;
  FILETIME local{};
  SYSTEMTIME calendar{};
  if (!FileTimeToLocalFileTime(&*universal, &local) || !FileTimeToSystemTime(&local, &calendar)) {
    return when < 0 ? earliest : latest;
  }
  if (calendar.wYear < kFirstDosYear) return earliest;
  if (calendar.wYear > kLastYear) return latest;
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToDosDateTime(&local, &date, &time)) return latest;
  return {date, time};
}

// Windows turns every time by the one bias in force, which the call above asks for cheaply: no
// hour needs keeping.
struct LocalStamps::Kept {};

LocalStamps::LocalStamps() = default;

LocalStamps::~LocalStamps() = default;

DosTimestamp LocalStamps::FromHostTime(std::time_t when) {
  return TimestampFromHostTime(when);
}

}  // namespace dos
