#include "planner/stamp_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConversionCase {
  std::string stamp;
  std::string converted;
};

TEST(To24HourTest, RewritesTheHourAndCutsTheSuffixInTheCallersText) {
  const ConversionCase cases[] = {
      {"06-09-95 12:05:20 am", "06-09-95 00:05:20"}, {"06-09-95 12:05:20 pm", "06-09-95 12:05:20"},
      {"06-09-95 01:05:20 pm", "06-09-95 13:05:20"}, {"06-09-95 11:59:58 pm", "06-09-95 23:59:58"},
      {"06-09-95 11:59:58 am", "06-09-95 11:59:58"}, {"06-09-95 00:05:20 am", "06-09-95 00:05:20"},
      {"06-09-95 00:05:20 pm", "06-09-95 12:05:20"}, {"06-09-95 07:05:20 PM", "06-09-95 19:05:20"},
      {"06-09-95 07:05:20 pM", "06-09-95 19:05:20"}, {"15-31-07 07:63:62 pm", "15-31-07 19:63:62"},
  };
  for (const ConversionCase& c : cases) {
    std::string stamp = c.stamp;
    const planner::ConvertedStamp returned = planner::To24Hour(stamp);
    EXPECT_EQ(stamp, c.converted) << c.stamp;
    EXPECT_EQ(returned.View(), c.converted) << c.stamp;
  }
}

TEST(To24HourTest, ShortAndMalformedTextsKeepWhatTheyCannotConvert) {
  const ConversionCase cases[] = {
      {"", ""},
      {"pm", "pm"},
      {"06-09-95 1", "06-09-95 1"},  // the hour cut off by the end: not rewritten
      {"06-09-95 07", "06-09-95 07"},
      {"06-09-95 11pm", "06-09-95 23pm"},
      {"06-09-95 7:05:20 pm", "06-09-95 1905:20 "},  // a one-digit hour field is read alone
      {"06-09-95 1x:05:20 PM", "06-09-95 13:05:20"},
      {"06-09-95 xx:05:20 pm", "06-09-95 12:05:20"},  // no digits: hour 0
  };
  for (const ConversionCase& c : cases) {
    std::string stamp = c.stamp;
    const planner::ConvertedStamp returned = planner::To24Hour(stamp);
    EXPECT_EQ(stamp, c.converted) << c.stamp;
    EXPECT_EQ(returned.View(), c.converted) << c.stamp;
  }
}

struct KeyCase {
  std::string stamp;
  int32_t date_key;
  int32_t time_key;
};

TEST(StampKeysTest, ReadTheFieldsWithAFourDigitYear) {
  const KeyCase cases[] = {
      {"06-09-95 14:05:42", 19950609, 140542}, {"03-01-00 00:05:20", 20000301, 520},
      {"12-31-99 23:59:58", 19991231, 235958}, {"01-01-80 00:00:00", 19800101, 0},
      {"00-00-80 00:00:00", 19800000, 0},      {"12-31-79 12:00:00", 20791231, 120000},
      {"15-31-07 19:63:62", 20071531, 196362},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(planner::DateKey(c.stamp), c.date_key) << c.stamp;
    EXPECT_EQ(planner::TimeKey(c.stamp), c.time_key) << c.stamp;
  }
}

TEST(StampKeysTest, FieldsCutShortOrNotDigitsReadTheirLeadingDigits) {
  const KeyCase cases[] = {
      {"", 20000000, 0},
      {"1", 20000100, 0},
      {"06-0", 20000600, 0},  // the day's field ends after its first character
      {"06-09-9", 20090609, 0},
      {"6-9-95 1:2:3", 20000600, 20000},
      {"06-09-95 1", 19950609, 10000},
      {"06-09-95 12:3", 19950609, 120300},
      {"a6-09-95 14:x5:4", 19950009, 140004},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(planner::DateKey(c.stamp), c.date_key) << c.stamp;
    EXPECT_EQ(planner::TimeKey(c.stamp), c.time_key) << c.stamp;
  }
}

TEST(StampKeysTest, DateKeyReadsTheUnconvertedStampAlike) {
  EXPECT_EQ(planner::DateKey("06-09-95 02:05:42 pm"), 19950609);
}

struct OrderCase {
  std::string list;
  std::string index;
  bool newer;
};

TEST(ListIsNewerTest, DecidesByDateThenByTime) {
  const OrderCase cases[] = {
      {"06-09-95 14:05:42", "06-09-95 14:05:42", false},  // equal to the second
      {"06-09-95 14:05:44", "06-09-95 14:05:42", true},   // two seconds later
      {"06-09-95 14:05:40", "06-09-95 14:05:42", false},
      {"06-10-95 08:00:00", "06-09-95 23:00:00", true},  // the date decides first
      {"06-09-95 23:00:00", "06-10-95 08:00:00", false},
      {"06-09-95 13:00:00", "06-09-95 11:00:00", true},  // afternoon against morning
      {"07-01-95 00:00:00", "06-30-95 23:59:58", true},  // month against day
      {"01-01-96 00:00:00", "12-31-95 23:59:58", true},  // year against month
      {"01-02-00 10:00:00", "12-31-99 10:00:00", true},  // 2000 after 1999
      {"12-31-99 10:00:00", "01-02-00 10:00:00", false},
      {"00-00-80 00:00:00", "06-09-95 14:05:42", false},  // a missing list file
      {"06-09-95 14:05:42", "00-00-80 00:00:00", true},   // a missing index file
      {"00-00-80 00:00:00", "00-00-80 00:00:00", false},  // both missing
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(planner::ListIsNewer(c.list, c.index), c.newer) << c.list << " vs " << c.index;
  }
}

TEST(ListIsNewerTest, AgreesWithTheKeysForShortAndMalformedStamps) {
  // Stamps whose date characters agree while the rest differs, cut short at every field, and
  // with letters where digits belong: the decision is the one the keys give.
  const std::string stamps[] = {
      "",
      "0",
      "06-0",
      "06-09-9",
      "06-09-95",
      "06-09-95 ",
      "06-09-95 1",
      "06-09-951",
      "06-09-95 14:05:42",
      "06-09-95 14:05:44",
      "06-09-9x 14:05:42",
      "06-09-09 14:05:42",
      "x6-09-95 14:05:42",
      "06-09-95 23:00",
  };
  for (const std::string& list : stamps) {
    for (const std::string& index : stamps) {
      const int32_t list_date = planner::DateKey(list);
      const int32_t index_date = planner::DateKey(index);
      const bool newer =
          list_date > index_date ||
          (list_date == index_date && planner::TimeKey(list) > planner::TimeKey(index));
      EXPECT_EQ(planner::ListIsNewer(list, index), newer)
          << '"' << list << "\" vs \"" << index << '"';
    }
  }
}

TEST(ListIsNewerTest, ComparesTheConvertedFormsOfAfternoonAndMorning) {
  std::string list = "06-09-95 01:00:00 pm";
  std::string index = "06-09-95 11:00:00 am";
  EXPECT_TRUE(planner::ListIsNewer(planner::To24Hour(list), planner::To24Hour(index)));
}

}  // namespace
