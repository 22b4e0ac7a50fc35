// Texts of the DOS packed date and time words: MM-DD-YYYY, hh:mm:ss am, and the stamp of both.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dirent {

constexpr int kDateTextLength = 10;
constexpr int kTimeTextLength = 11;
// MM-DD-YY hh:mm:ss am
constexpr int kStampTextLength = 20;

// The decimal digits of `value` filled with zeros on the left and cut to the rightmost `width`
// characters (at most five zeros are put in front).
std::string ZeroPad(int16_t value, int16_t width);
// MM-DD-YYYY, every field written as it comes, valid or not.
std::string DateText(uint16_t date);
// hh:mm:ss am (or pm), on the 12-hour clock.
std::string TimeText(uint16_t time);
// MM-DD-YY hh:mm:ss am (or pm): the date text without its century, a blank, the time text.
std::string StampText(uint16_t date, uint16_t time);
// The same text in a fixed buffer, for callers that copy it into room they keep.
using StampCharacters = std::array<char, kStampTextLength>;
StampCharacters StampTextCharacters(uint16_t date, uint16_t time);

}  // namespace dirent
