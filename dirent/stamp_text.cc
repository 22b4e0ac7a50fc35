#include "dirent/stamp_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "dos/date_time_words.h"

namespace dirent {
namespace {

constexpr int kNoon = 12;
constexpr int kDecimalBase = 10;
constexpr int kPairBase = kDecimalBase * kDecimalBase;
constexpr int kPairWidth = 2;

// The years of a stamp: the date text's last two digits, without the century.
constexpr int kStampYearDigits = 2;
constexpr int kDateYearDigits = 4;

// "00" to "99", so that two digits are written in one step.
constexpr std::array<std::array<char, kPairWidth>, kPairBase> kDigitPairs = [] {
  std::array<std::array<char, kPairWidth>, kPairBase> pairs{};
  for (int i = 0; i < kPairBase; ++i) {
    pairs[static_cast<size_t>(i)] = {static_cast<char>('0' + i / kDecimalBase),
                                     static_cast<char>('0' + i % kDecimalBase)};
  }
  return pairs;
}();

// The two digits of a value from 0 to 99, written in place in one step.
char* WriteTwoDigits(char* out, int value) {
  std::copy_n(kDigitPairs[static_cast<size_t>(value)].begin(), kPairWidth, out);
  return out + kPairWidth;
}

// The rightmost `kWidth` decimal digits of a value that is never negative, zeros in front,
// written in place.
template <int kWidth>
char* WriteZeroPadded(char* out, int value) {
  static_assert(kWidth % kPairWidth == 0, "digits are written in pairs");
  for (int at = kWidth - kPairWidth; at >= 0; at -= kPairWidth) {
    WriteTwoDigits(out + at, value % kPairBase);
    value /= kPairBase;
  }
  return out + kWidth;
}

// MM-DD- and the last `kYearDigits` digits of the year.
template <int kYearDigits>
char* WriteDate(char* out, uint16_t date) {
  out = WriteZeroPadded<2>(out, dos::MonthOf(date));
  *out++ = '-';
  out = WriteZeroPadded<2>(out, dos::DayOf(date));
  *out++ = '-';
  return WriteZeroPadded<kYearDigits>(out, dos::YearOf(date));
}

// The hour that the 12-hour clock shows for an hour field: 0 as 12, and the hours past noon
// counted again from 1, so that the fields 24 to 31, no hour of a day, show as 0 to 7.
constexpr int ClockHour(int hour) {
  if (hour == 0) return kNoon;
  return hour > kNoon ? hour % kNoon : hour;
}

// Every hour field's clock hour, worked out once: the stamp of each lookup only looks it up.
constexpr size_t kHourFields = (UINT16_MAX >> dos::kHourShift) + 1;
constexpr std::array<uint8_t, kHourFields> kClockHours = [] {
  std::array<uint8_t, kHourFields> hours{};
  for (size_t hour = 0; hour < kHourFields; ++hour) {
    hours[hour] = static_cast<uint8_t>(ClockHour(static_cast<int>(hour)));
  }
  return hours;
}();

// hh:mm:ss am (or pm), on the 12-hour clock.
char* WriteTime(char* out, uint16_t time) {
  const int hour = dos::HourOf(time);
  const std::string_view suffix = hour >= kNoon ? " pm" : " am";
  out = WriteTwoDigits(out, kClockHours[static_cast<size_t>(hour)]);
  *out++ = ':';
  out = WriteZeroPadded<2>(out, dos::MinuteOf(time));
  *out++ = ':';
  out = WriteZeroPadded<2>(out, dos::SecondOf(time));
  return std::copy(suffix.begin(), suffix.end(), out);
}

}  // namespace

DateCharacters DateText(uint16_t date) {
  DateCharacters text;
  WriteDate<kDateYearDigits>(text.data(), date);
  return text;
}

TimeCharacters TimeText(uint16_t time) {
  TimeCharacters text;
  WriteTime(text.data(), time);
  return text;
}

StampCharacters StampText(uint16_t date, uint16_t time) {
  // The date text without its century, a blank, the time text, written in place.
  StampCharacters stamp;
  char* out = WriteDate<kStampYearDigits>(stamp.data(), date);
  *out++ = ' ';
  WriteTime(out, time);
  return stamp;
}

}  // namespace dirent
