// Every DOS date word and every time word, valid or not: the stamp text holds its fields at
// their places, always 20 characters, and the keys taken back from it order the words as the
// instants they stand for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dirent/stamp_text.h"
#include "dos/date_time_words.h"
#include "planner/stamp_keys.h"

namespace {

constexpr uint32_t kWords = 65536;
// Two-digit years from 80 on are read as 19xx: the years 2080 to 2107 key as 1980 to 2007.
constexpr uint32_t kFirstWordPastTheWindow = dos::PackDate(2080, 0, 0);
// Hour fields 24 to 31 show as 00 to 07 pm, that is 12 to 19 on the 24-hour clock.
constexpr uint32_t kFirstWordPastTheDay = dos::PackTime(24, 0, 0);
constexpr uint32_t kHalfDay = dos::PackTime(12, 0, 0);

int Field(const std::string& text, size_t at) {
  return std::stoi(text.substr(at, 2));
}

std::string Stamp(uint16_t date, uint16_t time) {
  const dirent::StampCharacters stamp = dirent::StampText(date, time);
  return std::string(stamp.begin(), stamp.end());
}

std::string Converted(uint16_t date, uint16_t time) {
  std::string stamp = Stamp(date, time);
  return planner::To24Hour(stamp);
}

TEST(StampWordsTest, EveryDateWordShowsItsFieldsAndKeysInTheOrderOfItsDays) {
  int32_t previous_key = -1;
  for (uint32_t word = 0; word < kWords; ++word) {
    const auto date = static_cast<uint16_t>(word);
    SCOPED_TRACE(testing::Message() << "date word " << word);
    const dirent::DateCharacters text = dirent::DateText(date);
    EXPECT_EQ(std::stoi(std::string(text.begin() + 6, text.end())), dos::YearOf(date));
    const std::string stamp = Stamp(date, 0);
    EXPECT_EQ(Field(stamp, 0), dos::MonthOf(date));
    EXPECT_EQ(Field(stamp, 3), dos::DayOf(date));
    EXPECT_EQ(Field(stamp, 6), dos::YearOf(date) % 100);
    EXPECT_EQ(stamp[2], '-');
    EXPECT_EQ(stamp[5], '-');

    const int32_t key = planner::DateKey(stamp);
    EXPECT_EQ(planner::DateKey(Converted(date, 0)), key);
    if (word < kFirstWordPastTheWindow) {
      ASSERT_GT(key, previous_key);
      previous_key = key;
    } else {
      EXPECT_EQ(key,
                planner::DateKey(Stamp(static_cast<uint16_t>(word - kFirstWordPastTheWindow), 0)));
    }
  }
}

TEST(StampWordsTest, EveryTimeWordShowsItsFieldsAndKeysInTheOrderOfItsSeconds) {
  int32_t previous_key = -1;
  for (uint32_t word = 0; word < kWords; ++word) {
    const auto time = static_cast<uint16_t>(word);
    SCOPED_TRACE(testing::Message() << "time word " << word);
    const int hour = dos::HourOf(time);
    const std::string stamp = Stamp(0, time);
    EXPECT_EQ(stamp.substr(17), hour >= 12 ? " pm" : " am");
    const std::string converted = Converted(0, time);
    ASSERT_EQ(converted.size(), 17u);
    EXPECT_EQ(Field(converted, 9), hour < 24 ? hour : hour - 12);
    EXPECT_EQ(Field(converted, 12), dos::MinuteOf(time));
    EXPECT_EQ(Field(converted, 15), dos::SecondOf(time));
    EXPECT_EQ(converted.substr(0, 9), stamp.substr(0, 9));

    const int32_t key = planner::TimeKey(converted);
    if (word < kFirstWordPastTheDay) {
      ASSERT_GT(key, previous_key);
      previous_key = key;
    } else {
      EXPECT_EQ(key, planner::TimeKey(Converted(0, static_cast<uint16_t>(word - kHalfDay))));
    }
  }
}

TEST(StampWordsTest, OfNeighbouringWordsTheLaterIsNewerAndNeverTheEarlier) {
  // A day later at an earlier time, and a step of two seconds on the same day.
  for (uint32_t word = 1; word < kFirstWordPastTheWindow; ++word) {
    const std::string later = Converted(static_cast<uint16_t>(word), 0);
    const std::string earlier = Converted(static_cast<uint16_t>(word - 1), 0xBF7D);
    ASSERT_TRUE(planner::ListIsNewer(later, earlier)) << "date word " << word;
    ASSERT_FALSE(planner::ListIsNewer(earlier, later)) << "date word " << word;
  }
  for (uint32_t word = 1; word < kFirstWordPastTheDay; ++word) {
    const std::string later = Converted(0x1EC9, static_cast<uint16_t>(word));
    const std::string earlier = Converted(0x1EC9, static_cast<uint16_t>(word - 1));
    ASSERT_TRUE(planner::ListIsNewer(later, earlier)) << "time word " << word;
    ASSERT_FALSE(planner::ListIsNewer(earlier, later)) << "time word " << word;
  }
}

}  // namespace
