#include "dirent/stamp_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "dos/date_time_words.h"

namespace dirent {
namespace {

constexpr size_t kZeroFill = 5;

constexpr int kNoon = 12;

// MM-DD- of the date text, then the last two digits of its year.
constexpr size_t kStampDatePrefix = 6;
constexpr size_t kStampYearDigits = 2;

constexpr int kDecimalBase = 10;

// The rightmost `width` decimal digits of a value that is never negative, zeros in front: what
// ZeroPad gives for it, written in place.
char* WriteDigits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % kDecimalBase);
    value /= kDecimalBase;
  }
  return out + width;
}

char* WriteText(char* out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

// MM-DD-YYYY into `out`.
char* WriteDate(char* out, uint16_t date) {
  out = WriteDigits(out, dos::MonthOf(date), 2);
  *out++ = '-';
  out = WriteDigits(out, dos::DayOf(date), 2);
  *out++ = '-';
  return WriteDigits(out, dos::YearOf(date), 4);
}

// hh:mm:ss am (or pm) into `out`.
char* WriteTime(char* out, uint16_t time) {
  int hour = dos::HourOf(time);
  std::string_view suffix = " am";
  if (hour == kNoon) suffix = " pm";
  if (hour == 0) hour = kNoon;
  if (hour > kNoon) {
    hour %= kNoon;
    suffix = " pm";
  }
  out = WriteDigits(out, hour, 2);
  *out++ = ':';
  out = WriteDigits(out, dos::MinuteOf(time), 2);
  *out++ = ':';
  out = WriteDigits(out, dos::SecondOf(time), 2);
  return WriteText(out, suffix);
}

}  // namespace

std::string ZeroPad(int16_t value, int16_t width) {
  if (width <= 0) return "";
  // "00000" in front of the digits (a sign and five digits at the most).
  std::array<char, kZeroFill + 6> text;
  std::fill_n(text.begin(), kZeroFill, '0');
  const char* end = std::to_chars(text.data() + kZeroFill, text.data() + text.size(), value).ptr;
  const size_t keep = std::min(static_cast<size_t>(width), static_cast<size_t>(end - text.data()));
  return std::string(end - keep, keep);
}

std::string DateText(uint16_t date) {
  std::array<char, kDateTextLength> text;
  WriteDate(text.data(), date);
  return std::string(text.data(), text.size());
}

std::string TimeText(uint16_t time) {
  std::array<char, kTimeTextLength> text;
  WriteTime(text.data(), time);
  return std::string(text.data(), text.size());
}

StampCharacters StampTextCharacters(uint16_t date, uint16_t time) {
  std::array<char, kDateTextLength> full_date;
  WriteDate(full_date.data(), date);
  StampCharacters stamp;
  char* out = std::copy_n(full_date.begin(), kStampDatePrefix, stamp.begin());
  out = std::copy_n(full_date.end() - kStampYearDigits, kStampYearDigits, out);
  *out++ = ' ';
  WriteTime(out, time);
  return stamp;
}

std::string StampText(uint16_t date, uint16_t time) {
  const StampCharacters stamp = StampTextCharacters(date, time);
  return std::string(stamp.data(), stamp.size());
}

}  // namespace dirent
