#include "planner/stamp_keys.h"

#include <algorithm>
#include <cctype>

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

// The decimal value of the leading digits of `text` (0 when there are none); a field that lies
// beyond the end of a short stamp reads as 0.
int32_t DecimalValue(std::string_view text) {
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

int32_t FieldValue(std::string_view stamp, size_t at) {
  if (at >= stamp.size()) return 0;
  return DecimalValue(stamp.substr(at, kFieldWidth));
}

}  // namespace

std::string To24Hour(std::string& stamp) {
  const size_t suffix_length = std::min<size_t>(stamp.size(), kSuffixLength);
  const std::string_view suffix(stamp.data() + stamp.size() - suffix_length, suffix_length);
  const auto upper = [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  const bool afternoon =
      suffix.size() == kSuffixLength && upper(suffix[0]) == 'P' && upper(suffix[1]) == 'M';
  const int offset = afternoon ? kAfternoonOffset : 0;
  stamp.resize(std::min(stamp.size(), kConvertedStampLength));
  int hour = FieldValue(stamp, kHourAt);
  if (hour == kNoon) hour = 0;
  if (stamp.size() >= kHourAt + kFieldWidth) {
    // The last two digits of the hour, "0" in front of a single one.
    const int shown = hour + offset;
    stamp[kHourAt] = static_cast<char>('0' + shown / kDecimalBase % kDecimalBase);
    stamp[kHourAt + 1] = static_cast<char>('0' + shown % kDecimalBase);
  }
  return stamp;
}

int32_t DateKey(std::string_view stamp) {
  const int32_t two_digit_year = FieldValue(stamp, kYearAt);
  const int32_t year = two_digit_year + (two_digit_year >= kFirstCenturyYear ? kTwentiethCentury
                                                                             : kTwentyFirstCentury);
  return (year * kTwoDigits + FieldValue(stamp, kMonthAt)) * kTwoDigits + FieldValue(stamp, kDayAt);
}

int32_t TimeKey(std::string_view converted_stamp) {
  return (FieldValue(converted_stamp, kHourAt) * kTwoDigits +
          FieldValue(converted_stamp, kMinuteAt)) *
             kTwoDigits +
         FieldValue(converted_stamp, kSecondAt);
}

bool ListIsNewer(std::string_view list_stamp, std::string_view index_stamp) {
  const int32_t list_date = DateKey(list_stamp);
  const int32_t index_date = DateKey(index_stamp);
  if (list_date > index_date) return true;
  return list_date == index_date && TimeKey(list_stamp) > TimeKey(index_stamp);
}

}  // namespace planner
