#include "dos/dos_timestamp.h"

#include "dos/date_time_words.h"

namespace dos {

namespace {

constexpr int kLastYear = 2107;
constexpr int kTmYearBase = 1900;

}  // namespace

DosTimestamp TimestampFromHostTime(std::time_t when) {
  const DosTimestamp earliest{PackDate(kFirstDosYear, 1, 1), PackTime(0, 0, 0)};
  const DosTimestamp latest{PackDate(kLastYear, 12, 31), PackTime(23, 59, 58)};
  std::tm local{};
  // A time too far out for the calendar lies beyond one end of the DOS range or the other.
  if (localtime_r(&when, &local) == nullptr) return when < 0 ? earliest : latest;
  const int year = local.tm_year + kTmYearBase;
  if (year < kFirstDosYear) return earliest;
  if (year > kLastYear) return latest;
  // A leap second (tm_sec 60) still fits the five-bit field as 30.
  return {PackDate(year, local.tm_mon + 1, local.tm_mday),
          PackTime(local.tm_hour, local.tm_min, local.tm_sec)};
}

}  // namespace dos
