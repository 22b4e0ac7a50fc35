#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "dos/date_time_words.h"
#include "dos/host/local_stamps.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace dos {
namespace {

// Times no calendar can hold, as a damaged or hostile file system may report them, still land
// on the nearer end of the DOS range.
TEST(DosTimestampTest, TimesBeyondTheCalendarClampToTheNearerEnd) {
  const DosTimestamp latest = TimestampFromHostTime(std::numeric_limits<std::time_t>::max());
  EXPECT_EQ(latest.date, 0xFF9F);  // 2107-12-31
  EXPECT_EQ(latest.time, 0xBF7D);  // 23:59:58
  const DosTimestamp earliest = TimestampFromHostTime(std::numeric_limits<std::time_t>::min());
  EXPECT_EQ(earliest.date, 0x0021);  // 1980-01-01
  EXPECT_EQ(earliest.time, 0x0000);
}

// DOS keeps seconds in two-second steps: an odd second is rounded down, on Linux and on Windows
// (whose FileTimeToDosDateTime the Windows build calls).
TEST(DosTimestampTest, OddSecondsAreRoundedDownInLocalTime) {
  const testing_support::ScopedTimeZone utc("UTC");
  const DosTimestamp odd = TimestampFromHostTime(testing_support::LocalTime(2024, 3, 2, 18, 30, 1));
  EXPECT_EQ(odd.date, PackDate(2024, 3, 2));
  EXPECT_EQ(odd.time, PackTime(18, 30, 0));
  const DosTimestamp even =
      TimestampFromHostTime(testing_support::LocalTime(1999, 12, 31, 23, 59, 58));
  EXPECT_EQ(even.date, PackDate(1999, 12, 31));
  EXPECT_EQ(even.time, PackTime(23, 59, 58));
}

bool operator==(const DosTimestamp& a, const DosTimestamp& b) {
  return a.date == b.date && a.time == b.time;
}

// The kept hour must give the system's stamp for every time, in zones with changes of the
// clock, half and quarter hours, a zone with leap seconds, and across the ends of the range.
TEST(LocalStampsTest, EveryTimeGivesTheSystemsStamp) {
  std::vector<std::time_t> times;
  // Each second of the hours around two changes of the clock in 2024 (North and South).
  for (const std::time_t change : {std::time_t{1710054000}, std::time_t{1730613600},
                                   std::time_t{1712412000}, std::time_t{1727535600}}) {
    for (std::time_t t = change - 5400; t < change + 5400; t += 7) times.push_back(t);
  }
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<std::time_t> any(-100'000'000, 4'400'000'000);
  for (int i = 0; i < 20000; ++i) times.push_back(any(random));
  for (const std::time_t edge :
       {std::time_t{0}, std::time_t{315532799}, std::time_t{315532800}, std::time_t{4'354'819'199},
        std::time_t{4'354'819'200}, std::time_t{4'000'000'000}, std::time_t{-1}}) {
    times.push_back(edge);
  }
  // Runs of one hour, as a board's files give them, so that the kept hour is used.
  for (std::time_t t = 1'000'000'000; t < 1'000'000'000 + 7200; t += 2) times.push_back(t);
  for (const char* zone :
       {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu",
        "Pacific/Chatham", "America/St_Johns", "right/Europe/London", "EST5EDT,M3.2.0,M11.1.0"}) {
    SCOPED_TRACE(zone);
    const testing_support::ScopedVariable tz("TZ", std::string(zone));
    LocalStamps stamps;
    for (const std::time_t when : times) {
      ASSERT_TRUE(stamps.FromHostTime(when) == TimestampFromHostTime(when)) << when;
    }
  }
}

}  // namespace
}  // namespace dos
