#include "bench/floor_decision.h"

#include <gtest/gtest.h>

#include <string>

#include "bench/local_keys_cache.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace bench {
namespace {

using testing_support::LocalTime;

// Three hours east of UTC, so that a decision taken in UTC instead of local time shows.
class FloorDecisionTest : public ::testing::Test {
 private:
  const testing_support::ScopedTimeZone zone_{"<+03>-3"};
};

TEST_F(FloorDecisionTest, KeysAreLocalCalendarFieldsWithEvenSeconds) {
  const StampKeys keys = KeysOfTime(LocalTime(2024, 5, 14, 13, 5, 43));
  EXPECT_EQ(keys.date, 20240514);
  EXPECT_EQ(keys.time, 130542);
  // 22:30 UTC is already the next day three hours east.
  const StampKeys late = KeysOfTime(1715725800);  // 2024-05-14 22:30:00 UTC
  EXPECT_EQ(late.date, 20240515);
  EXPECT_EQ(late.time, 13000);
}

TEST_F(FloorDecisionTest, TimesOutsideTheDosYearsAreClamped) {
  EXPECT_EQ(KeysOfTime(LocalTime(1975, 6, 1, 12, 0, 0)).date, 19800101);
  EXPECT_EQ(KeysOfTime(LocalTime(1975, 6, 1, 12, 0, 0)).time, 0);
  // 2107 is written with the year 07, so it reads back as 2007.
  EXPECT_EQ(KeysOfTime(LocalTime(2110, 1, 1, 0, 0, 0)).date, 20071231);
  EXPECT_EQ(KeysOfTime(LocalTime(2110, 1, 1, 0, 0, 0)).time, 235958);
}

struct DecisionCase {
  const char* what;
  std::time_t list;
  std::time_t index;
  bool newer;
};

TEST_F(FloorDecisionTest, ListIsNewerByDateThenTime) {
  const DecisionCase cases[] = {
      {"equal stamps", LocalTime(2024, 5, 14, 9, 0, 0), LocalTime(2024, 5, 14, 9, 0, 0), false},
      {"one second later, same 2 s step", LocalTime(2024, 5, 14, 9, 0, 1),
       LocalTime(2024, 5, 14, 9, 0, 0), false},
      {"one 2 s step later", LocalTime(2024, 5, 14, 9, 0, 2), LocalTime(2024, 5, 14, 9, 0, 0),
       true},
      {"one 2 s step earlier", LocalTime(2024, 5, 14, 9, 0, 0), LocalTime(2024, 5, 14, 9, 0, 2),
       false},
      {"later day, earlier time of day", LocalTime(2024, 5, 15, 1, 0, 0),
       LocalTime(2024, 5, 14, 23, 0, 0), true},
      {"earlier day, later time of day", LocalTime(2024, 5, 14, 23, 0, 0),
       LocalTime(2024, 5, 15, 1, 0, 0), false},
      {"afternoon against morning", LocalTime(2024, 5, 14, 13, 0, 0),
       LocalTime(2024, 5, 14, 11, 0, 0), true},
      {"2000 against 1999", LocalTime(2000, 1, 2, 0, 0, 0), LocalTime(1999, 12, 31, 0, 0, 0), true},
      {"1999 against 2000", LocalTime(1999, 12, 31, 0, 0, 0), LocalTime(2000, 1, 2, 0, 0, 0),
       false},
      {"both before 1980", LocalTime(1979, 6, 1, 0, 0, 0), LocalTime(1975, 6, 1, 0, 0, 0), false},
  };
  for (const DecisionCase& c : cases) {
    EXPECT_EQ(ListIsNewer(KeysOfTime(c.list), KeysOfTime(c.index)), c.newer) << c.what;
  }
}

TEST_F(FloorDecisionTest, MissingFilesCountAsTheEmptyStamp) {
  testing_support::TempDir dir;
  const std::string present = dir.Write("a.lst", "x").string();
  testing_support::SetModificationTime(present, LocalTime(1980, 1, 1, 0, 0, 0));
  const std::string missing = (dir.path() / "gone.idx").string();
  EXPECT_EQ(KeysOfFile(present.c_str()).date, 19800101);
  EXPECT_TRUE(ListIsNewer(KeysOfFile(present.c_str()), KeysOfFile(missing.c_str())));
  EXPECT_FALSE(ListIsNewer(KeysOfFile(missing.c_str()), KeysOfFile(present.c_str())));
  EXPECT_FALSE(ListIsNewer(KeysOfFile(missing.c_str()), KeysOfFile(missing.c_str())));
}

// The cache keeps a zone's offset a quarter hour at a time; around a change of offset, and in
// zones whose offsets are not whole hours, it must give the C library's keys.
TEST(LocalKeysCacheTest, GivesTheCLibrarysKeysAroundChangesOfOffset) {
  const char* const zones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45",
                               "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "EST5EDT,M3.2.0,M11.1.0"};
  for (const char* zone : zones) {
    const testing_support::ScopedTimeZone scoped(zone);
    LocalKeysCache cache;
    const auto same = [&](std::time_t when) {
      const StampKeys expected = KeysOfTime(when);
      const StampKeys got = cache.KeysOf(when);
      EXPECT_TRUE(got.date == expected.date && got.time == expected.time)
          << zone << " at " << when << ": " << got.date << " " << got.time << " against "
          << expected.date << " " << expected.time;
    };
    // Every 7 min 13 s through 2024, an odd step that lands on every second of a quarter hour
    // in turn, and the seconds either side of each whole quarter hour in March, April,
    // October and November.
    for (std::time_t when = LocalTime(2024, 1, 1, 0, 0, 0); when < LocalTime(2025, 1, 1, 0, 0, 0);
         when += 7 * 60 + 13) {
      same(when);
    }
    for (const int month : {3, 4, 10, 11}) {
      for (std::time_t quarter = LocalTime(2024, month, 1, 0, 0, 0);
           quarter < LocalTime(2024, month + 1, 1, 0, 0, 0); quarter += 900) {
        same(quarter - 1);
        same(quarter);
      }
    }
    // The ends of the DOS years, and before 1970.
    for (const std::time_t when :
         {LocalTime(1979, 12, 31, 23, 59, 59), LocalTime(1980, 1, 1, 0, 0, 0),
          LocalTime(2107, 12, 31, 23, 59, 59), LocalTime(2108, 1, 1, 0, 0, 1), std::time_t{-1},
          std::time_t{-86401}}) {
      same(when);
    }
  }
}

}  // namespace
}  // namespace bench
