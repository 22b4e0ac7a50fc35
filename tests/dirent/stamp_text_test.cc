#include "dirent/stamp_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "dos/date_time_words.h"

namespace {

template <size_t N>
std::string Text(const std::array<char, N>& characters) {
  return std::string(characters.begin(), characters.end());
}

struct WordCase {
  uint16_t word;
  std::string text;
};

TEST(DateTextTest, WritesMonthDayAndFourDigitYearAsTheyCome) {
  const WordCase cases[] = {
      {0x1EC9, "06-09-1995"},  // year field 15, month 6, day 9
      {0x0000, "00-00-1980"}, {0x0021, "01-01-1980"},
      {0x2821, "01-01-2000"}, {0x8000, "00-00-2044"},  // bit 15 set: read unsigned
      {0xFE21, "01-01-2107"}, {0x01A0, "13-00-1980"},  // month 13, day 0: not checked
      {0xFFFF, "15-31-2107"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(Text(dirent::DateText(c.word)), c.text) << std::hex << c.word;
  }
}

// The time word of a seconds field (seconds / 2), which PackTime would take as seconds.
uint16_t TimeWord(int hour, int minute, int seconds_field) {
  return dos::PackTime(hour, minute, seconds_field * dos::kSecondsPerStep);
}

TEST(TimeTextTest, MapsEveryHourFieldOntoTheTwelveHourClock) {
  const char* const shown[32] = {
      "12:34:56 am", "01:34:56 am", "02:34:56 am", "03:34:56 am", "04:34:56 am", "05:34:56 am",
      "06:34:56 am", "07:34:56 am", "08:34:56 am", "09:34:56 am", "10:34:56 am", "11:34:56 am",
      "12:34:56 pm", "01:34:56 pm", "02:34:56 pm", "03:34:56 pm", "04:34:56 pm", "05:34:56 pm",
      "06:34:56 pm", "07:34:56 pm", "08:34:56 pm", "09:34:56 pm", "10:34:56 pm", "11:34:56 pm",
      "00:34:56 pm", "01:34:56 pm", "02:34:56 pm", "03:34:56 pm", "04:34:56 pm", "05:34:56 pm",
      "06:34:56 pm", "07:34:56 pm",
  };
  for (int hour = 0; hour < 32; ++hour) {
    EXPECT_EQ(Text(dirent::TimeText(TimeWord(hour, 34, 28))), shown[hour]) << "hour field " << hour;
  }
}

TEST(TimeTextTest, WritesMinutesAndDoubledSecondsUnchecked) {
  const WordCase cases[] = {
      {0x0000, "12:00:00 am"},
      {0x70B5, "02:05:42 pm"},
      {TimeWord(9, 59, 29), "09:59:58 am"},
      {TimeWord(9, 60, 30), "09:60:60 am"},
      {0xFFFF, "07:63:62 pm"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(Text(dirent::TimeText(c.word)), c.text) << std::hex << c.word;
  }
}

struct StampCase {
  uint16_t date;
  uint16_t time;
  std::string stamp;
};

TEST(StampTextTest, DropsTheCenturyAndJoinsDateAndTime) {
  const StampCase cases[] = {
      {0x1EC9, 0x70B5, "06-09-95 02:05:42 pm"},
      {0x0000, 0x0000, "00-00-80 12:00:00 am"},
      {0x2821, TimeWord(12, 0, 0), "01-01-00 12:00:00 pm"},
      {0xFE21, TimeWord(23, 59, 29), "01-01-07 11:59:58 pm"},
      {0xFFFF, 0xFFFF, "15-31-07 07:63:62 pm"},
  };
  for (const StampCase& c : cases) {
    EXPECT_EQ(Text(dirent::StampText(c.date, c.time)), c.stamp);
  }
}

}  // namespace
