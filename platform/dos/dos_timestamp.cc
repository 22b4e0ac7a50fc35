#include "dos/dos_timestamp.h"

namespace dos {

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
constexpr int kTmYearBase = 1900;
constexpr int kYearShift = 9;
constexpr int kMonthShift = 5;
constexpr int kHourShift = 11;
constexpr int kMinuteShift = 5;

uint16_t PackDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - kFirstYear) << kYearShift) | (month << kMonthShift) | day);
}

uint16_t PackTime(int hour, int minute, int second) {
  return static_cast<uint16_t>((hour << kHourShift) | (minute << kMinuteShift) | (second / 2));
}

}  // namespace

DosTimestamp TimestampFromHostTime(std::time_t when) {
  const DosTimestamp earliest{PackDate(kFirstYear, 1, 1), PackTime(0, 0, 0)};
  const DosTimestamp latest{PackDate(kLastYear, 12, 31), PackTime(23, 59, 58)};
  std::tm local{};
  // A time too far out for the calendar lies beyond one end of the DOS range or the other.
  if (localtime_r(&when, &local) == nullptr) return when < 0 ? earliest : latest;
  const int year = local.tm_year + kTmYearBase;
  if (year < kFirstYear) return earliest;
  if (year > kLastYear) return latest;
  // A leap second (tm_sec 60) still fits the five-bit field as 30.
  return {PackDate(year, local.tm_mon + 1, local.tm_mday),
          PackTime(local.tm_hour, local.tm_min, local.tm_sec)};
}

}  // namespace dos
