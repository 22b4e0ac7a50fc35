// Texts of the DOS packed date and time words: MM-DD-YYYY, hh:mm:ss am, and the stamp of both.
// Each is a fixed-width text, so a lookup builds its stamp without taking memory.
#pragma once

#include <array>
#include <cstdint>

namespace dirent {

constexpr int kDateTextLength = 10;
constexpr int kTimeTextLength = 11;
// MM-DD-YY hh:mm:ss am
constexpr int kStampTextLength = 20;

using DateCharacters = std::array<char, kDateTextLength>;
using TimeCharacters = std::array<char, kTimeTextLength>;
using StampCharacters = std::array<char, kStampTextLength>;

// MM-DD-YYYY, every field written as it comes, valid or not.
DateCharacters DateText(uint16_t date);
// hh:mm:ss am (or pm), on the 12-hour clock.
TimeCharacters TimeText(uint16_t time);
// MM-DD-YY hh:mm:ss am (or pm): the date text without its century, a blank, the time text.
StampCharacters StampText(uint16_t date, uint16_t time);

}  // namespace dirent
