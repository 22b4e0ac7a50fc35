#include "dirent/stamp_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace dirent {
namespace {

constexpr size_t kZeroFill = 5;

constexpr uint16_t kDayMask = 0x001F;
constexpr uint16_t kMonthMask = 0x01E0;
constexpr int kMonthShift = 5;
constexpr int kYearShift = 9;
constexpr int kFirstYear = 1980;

constexpr uint16_t kSecondsMask = 0x001F;
constexpr uint16_t kMinuteMask = 0x07E0;
constexpr int kMinuteShift = 5;
constexpr int kHourShift = 11;
constexpr int kSecondsPerUnit = 2;
constexpr int kNoon = 12;

// MM-DD- of the date text, then the last two digits of its year.
constexpr size_t kStampDatePrefix = 6;
constexpr size_t kStampYearDigits = 2;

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
  const auto day = static_cast<int16_t>(date & kDayMask);
  const auto month = static_cast<int16_t>((date & kMonthMask) >> kMonthShift);
  const auto year = static_cast<int16_t>((date >> kYearShift) + kFirstYear);
  return ZeroPad(month, 2) + "-" + ZeroPad(day, 2) + "-" + ZeroPad(year, 4);
}

std::string TimeText(uint16_t time) {
  const auto seconds = static_cast<int16_t>((time & kSecondsMask) * kSecondsPerUnit);
  const auto minutes = static_cast<int16_t>((time & kMinuteMask) >> kMinuteShift);
  auto hour = static_cast<int16_t>(time >> kHourShift);
  std::string_view suffix = " am";
  if (hour == kNoon) suffix = " pm";
  if (hour == 0) hour = kNoon;
  if (hour > kNoon) {
    hour = static_cast<int16_t>(hour % kNoon);
    suffix = " pm";
  }
  return ZeroPad(hour, 2) + ":" + ZeroPad(minutes, 2) + ":" + ZeroPad(seconds, 2) +
         std::string(suffix);
}

std::string StampText(uint16_t date, uint16_t time) {
  const std::string full_date = DateText(date);
  const std::string short_date =
      full_date.substr(0, kStampDatePrefix) + full_date.substr(full_date.size() - kStampYearDigits);
  return short_date + " " + TimeText(time);
}

}  // namespace dirent
