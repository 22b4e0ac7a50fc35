#include "planner/stamp_keys.h"

#include <algorithm>
#include <cstring>

namespace planner {
namespace {

// Zero-based positions of the two-digit fields of a stamp.
constexpr size_t kMonthAt = 0;
constexpr size_t kDayAt = 3;
constexpr size_t kYearAt = 6;
constexpr size_t kHourAt = 9;
constexpr size_t kMinuteAt = 12;
constexpr size_t kSecondAt = 15;
constexpr size_t kFieldWidth = 2;
// MM-DD-YY: the date key reads nothing beyond it.
constexpr size_t kDatePartLength = kYearAt + kFieldWidth;
// "am" or "pm" ends a stamp text.
constexpr size_t kSuffixLength = 2;
constexpr int kDecimalBase = 10;

constexpr int kNoon = 12;
constexpr int kAfternoonOffset = 12;
// Two-digit years from this one on are read as 19xx, the ones below it as 20xx.
constexpr int kFirstCenturyYear = 80;
constexpr int32_t kTwentiethCentury = 1900;
constexpr int32_t kTwentyFirstCentury = 2000;
constexpr int32_t kTwoDigits = 100;

// The value of a digit, or -1 for any other character.
int DigitValue(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The value of the character at `at`, or -1 when it is no digit or lies beyond the stamp.
int DigitAt(std::string_view stamp, size_t at) {
  return at < stamp.size() ? DigitValue(stamp[at]) : -1;
}

// The decimal value of the leading digits of the two-character field at `at` (0 when there are
// none); of a field that a short stamp cuts off, only the digit within the stamp is read.
int32_t FieldValue(std::string_view stamp, size_t at) {
  const int tens = DigitAt(stamp, at);
  const int units = DigitAt(stamp, at + 1);
  if (tens < 0) return 0;
  return units < 0 ? tens : tens * kDecimalBase + units;
}

// Whether `c` is the letter `upper` in either case.
bool IsLetter(char c, char upper) {
  return c == upper || c == static_cast<char>(upper - 'A' + 'a');
}

// True only when both stamps hold the same characters where the date key is read from, and so
// the same date key: whole stamps are compared at the fixed length, in a few moves, shorter
// ones only as equal texts.
bool SameDateText(std::string_view first, std::string_view second) {
  if (first.size() >= kDatePartLength && second.size() >= kDatePartLength) {
    return std::memcmp(first.data(), second.data(), kDatePartLength) == 0;
  }
  return first == second;
}

// The date key, here so that ListIsNewer reads it in place, without a call.
int32_t DateKeyOf(std::string_view stamp) {
  const int32_t two_digit_year = FieldValue(stamp, kYearAt);
  const int32_t year = two_digit_year + (two_digit_year >= kFirstCenturyYear ? kTwentiethCentury
                                                                             : kTwentyFirstCentury);
  return (year * kTwoDigits + FieldValue(stamp, kMonthAt)) * kTwoDigits + FieldValue(stamp, kDayAt);
}

}  // namespace

ConvertedStamp::ConvertedStamp(std::string_view text)
    : length_(std::min(text.size(), kConvertedStampLength)) {
  // A whole stamp, the usual text, is copied at its fixed length: a few moves and no loop.
  if (length_ == kConvertedStampLength) {
    std::copy_n(text.begin(), kConvertedStampLength, characters_.begin());
  } else {
    std::copy_n(text.begin(), length_, characters_.begin());
  }
}

ConvertedStamp To24Hour(std::string& stamp) {
  const bool afternoon = stamp.size() >= kSuffixLength &&
                         IsLetter(stamp[stamp.size() - kSuffixLength], 'P') &&
                         IsLetter(stamp[stamp.size() - 1], 'M');
  const int offset = afternoon ? kAfternoonOffset : 0;
  if (stamp.size() > kConvertedStampLength) stamp.resize(kConvertedStampLength);
  const std::string_view text = stamp;
  // Copied before the hour is rewritten: a wide read of bytes just stored one by one waits
  // for them to reach memory.
  ConvertedStamp converted(text);
  int hour = FieldValue(text, kHourAt);
  if (hour == kNoon) hour = 0;
  if (text.size() >= kHourAt + kFieldWidth) {
    // The last two digits of the hour, "0" in front of a single one: at most 99 + 12, so one
    // step back below 100 is enough.
    int shown = hour + offset;
    if (shown >= kTwoDigits) shown -= kTwoDigits;
    const char tens = static_cast<char>('0' + shown / kDecimalBase);
    const char units = static_cast<char>('0' + shown % kDecimalBase);
    stamp[kHourAt] = converted.characters_[kHourAt] = tens;
    stamp[kHourAt + 1] = converted.characters_[kHourAt + 1] = units;
  }
  return converted;
}

int32_t DateKey(std::string_view stamp) {
  return DateKeyOf(stamp);
}

int32_t TimeKey(std::string_view converted_stamp) {
  return (FieldValue(converted_stamp, kHourAt) * kTwoDigits +
          FieldValue(converted_stamp, kMinuteAt)) *
             kTwoDigits +
         FieldValue(converted_stamp, kSecondAt);
}

bool ListIsNewer(std::string_view list_stamp, std::string_view index_stamp) {
  // Equal characters give equal keys: the usual pair of stamps of one day skips the date keys.
  if (!SameDateText(list_stamp, index_stamp)) {
    const int32_t list_date = DateKeyOf(list_stamp);
    const int32_t index_date = DateKeyOf(index_stamp);
    if (list_date != index_date) return list_date > index_date;
  }
  // Each field of the time key lies below 100, so the first field that differs decides, as the
  // whole keys would: most pairs of stamps part at the hour.
  for (const size_t at : {kHourAt, kMinuteAt, kSecondAt}) {
    const int32_t list_field = FieldValue(list_stamp, at);
    const int32_t index_field = FieldValue(index_stamp, at);
    if (list_field != index_field) return list_field > index_field;
  }
  return false;
}

}  // namespace planner
