#include "dirent/stamp_text.h"

#include <algorithm>
#include <string_view>

#include "dos/date_time_words.h"

namespace dirent {
namespace {

constexpr int kNoon = 12;

// MM-DD- of the date text, then the last two digits of its year.
constexpr size_t kStampDatePrefix = 6;
constexpr size_t kStampYearDigits = 2;

constexpr int kDecimalBase = 10;

// The rightmost `width` decimal digits of a value that is never negative, zeros in front,
// written in place.
char* WriteZeroPadded(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % kDecimalBase);
    value /= kDecimalBase;
  }
  return out + width;
}

}  // namespace

DateCharacters DateText(uint16_t date) {
  DateCharacters text;
  char* out = WriteZeroPadded(text.data(), dos::MonthOf(date), 2);
  *out++ = '-';
  out = WriteZeroPadded(out, dos::DayOf(date), 2);
  *out++ = '-';
  WriteZeroPadded(out, dos::YearOf(date), 4);
  return text;
}

TimeCharacters TimeText(uint16_t time) {
  int hour = dos::HourOf(time);
  std::string_view suffix = " am";
  if (hour == kNoon) suffix = " pm";
  if (hour == 0) hour = kNoon;
  if (hour > kNoon) {
    hour %= kNoon;
    suffix = " pm";
  }
  TimeCharacters text;
  char* out = WriteZeroPadded(text.data(), hour, 2);
  *out++ = ':';
  out = WriteZeroPadded(out, dos::MinuteOf(time), 2);
  *out++ = ':';
  out = WriteZeroPadded(out, dos::SecondOf(time), 2);
  std::copy(suffix.begin(), suffix.end(), out);
  return text;
}

StampCharacters StampText(uint16_t date, uint16_t time) {
  const DateCharacters full_date = DateText(date);
  const TimeCharacters time_text = TimeText(time);
  StampCharacters stamp;
  char* out = std::copy_n(full_date.begin(), kStampDatePrefix, stamp.begin());
  out = std::copy_n(full_date.end() - kStampYearDigits, kStampYearDigits, out);
  *out++ = ' ';
  std::copy(time_text.begin(), time_text.end(), out);
  return stamp;
}

}  // namespace dirent
