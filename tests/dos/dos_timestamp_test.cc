#include "dos/dos_timestamp.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace dos
