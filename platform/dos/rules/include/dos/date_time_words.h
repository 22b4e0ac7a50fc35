// The packed date and time words of a DOS directory entry: where each field lies in its word.
//   date: bits 15-9 year - 1980, 8-5 month, 4-0 day
//   time: bits 15-11 hour, 10-5 minute, 4-0 seconds / 2
// The accessors read every field as it comes, valid or not (a month of 15, an hour of 31).
#pragma once

#include <cstdint>

namespace dos {

// A directory entry's stamp as DOS keeps it.
struct DosTimestamp {
  uint16_t date = 0;
  uint16_t time = 0;
};

constexpr int kFirstDosYear = 1980;
constexpr unsigned kYearShift = 9;
constexpr unsigned kMonthShift = 5;
constexpr uint16_t kMonthMask = 0x01E0;
constexpr uint16_t kDayMask = 0x001F;
constexpr unsigned kHourShift = 11;
constexpr unsigned kMinuteShift = 5;
constexpr uint16_t kMinuteMask = 0x07E0;
constexpr uint16_t kHalfSecondsMask = 0x001F;
// The time word keeps seconds in steps of two.
constexpr int kSecondsPerStep = 2;

constexpr int YearOf(uint16_t date) {
  return (date >> kYearShift) + kFirstDosYear;
}
constexpr int MonthOf(uint16_t date) {
  return (date & kMonthMask) >> kMonthShift;
}
constexpr int DayOf(uint16_t date) {
  return date & kDayMask;
}
constexpr int HourOf(uint16_t time) {
  return time >> kHourShift;
}
constexpr int MinuteOf(uint16_t time) {
  return (time & kMinuteMask) >> kMinuteShift;
}
// Always even: 0 to 62.
constexpr int SecondOf(uint16_t time) {
  return (time & kHalfSecondsMask) * kSecondsPerStep;
}

// The fields are taken as they are: a caller keeps them within their widths.
constexpr uint16_t PackDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - kFirstDosYear) << kYearShift) | (month << kMonthShift) |
                               day);
}
// An odd second is rounded down to the step below it.
constexpr uint16_t PackTime(int hour, int minute, int second) {
  return static_cast<uint16_t>((hour << kHourShift) | (minute << kMinuteShift) |
                               (second / kSecondsPerStep));
}

}  // namespace dos
