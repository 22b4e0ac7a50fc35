#include "dos/dos_timestamp.h"

#include <gtest/gtest.h>

#include <limits>

#include "dos/date_time_words.h"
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

}  // namespace
}  // namespace dos
