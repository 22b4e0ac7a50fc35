// Stamp conversions: the 24-hour form of a stamp text, its date and time keys, and which of two
// stamps is later.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace planner {

// MM-DD-YY hh:mm:ss, the hour counted from 00 to 23.
constexpr size_t kConvertedStampLength = 17;

// A converted stamp held by value: at most 17 characters, so keeping one allocates nothing.
class ConvertedStamp {
 public:
  ConvertedStamp() = default;
  // The first 17 characters of `text`, or all of a shorter one.
  explicit ConvertedStamp(std::string_view text);

  std::string_view View() const { return std::string_view(characters_.data(), length_); }
  operator std::string_view() const { return View(); }
  // For the callers that keep their copy as a string of their own.
  operator std::string() const { return std::string(View()); }
  friend ConvertedStamp To24Hour(std::string& stamp);

 private:
  std::array<char, kConvertedStampLength> characters_{};
  size_t length_ = 0;
};

// Cuts `stamp` in place to its first 17 characters with the hour rewritten on the 24-hour clock
// (from the "am" or "pm" at its end, in any case) and returns a copy of the result.
ConvertedStamp To24Hour(std::string& stamp);
// YYYYMMDD, the two-digit year read as 1980 to 2079.
int32_t DateKey(std::string_view stamp);
// hhmmss of a converted stamp.
int32_t TimeKey(std::string_view converted_stamp);
// Whether the first converted stamp is later than the second; equal stamps are not.
bool ListIsNewer(std::string_view list_stamp, std::string_view index_stamp);

}  // namespace planner
