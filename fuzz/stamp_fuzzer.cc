// Fuzz target: the stamp texts of two date and time word pairs and the decision between them.
// Every pair gives a 20-character stamp and a 17-character converted one, and the list stamp
// is newer exactly when its pair is the later instant: two-digit years from 80 on count as
// 19xx (so 2080 to 2107 read as 1980 to 2007), and hour fields 24 to 31 read as 12 to 19.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "dirent/stamp_text.h"
#include "dos/date_time_words.h"
#include "fuzz/fuzz_require.h"
#include "planner/stamp_keys.h"

namespace {

using fuzz_support::Require;

constexpr int kYearsInWindow = 100;
constexpr int kHoursShown = 24;
constexpr int kHalfDay = 12;

struct Instant {
  uint16_t date;
  uint16_t time;
};

// The instant the stamps can tell apart: the year folded into the window, the hour onto the
// 24-hour clock as the 12-hour text shows it.
std::tuple<uint16_t, uint16_t> Shown(Instant instant) {
  int year = dos::YearOf(instant.date);
  if (year - dos::kFirstDosYear >= kYearsInWindow) year -= kYearsInWindow;
  int hour = dos::HourOf(instant.time);
  if (hour >= kHoursShown) hour -= kHalfDay;
  return {dos::PackDate(year, dos::MonthOf(instant.date), dos::DayOf(instant.date)),
          dos::PackTime(hour, dos::MinuteOf(instant.time), dos::SecondOf(instant.time))};
}

std::string Converted(Instant instant) {
  const dirent::StampCharacters text = dirent::StampText(instant.date, instant.time);
  std::string stamp(text.begin(), text.end());
  const std::string converted = planner::To24Hour(stamp);
  Require(converted == stamp, "the converted copy differs from the caller's text");
  Require(converted.size() == planner::kConvertedStampLength, "a converted stamp not 17 long");
  return converted;
}

uint16_t WordAt(const uint8_t* data) {
  return static_cast<uint16_t>(data[0] << 8 | data[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kInputSize = 8;
  if (size != kInputSize) return 0;
  const Instant list{WordAt(data), WordAt(data + 2)};
  const Instant index{WordAt(data + 4), WordAt(data + 6)};
  const std::string list_stamp = Converted(list);
  const std::string index_stamp = Converted(index);
  Require(planner::ListIsNewer(list_stamp, index_stamp) == (Shown(list) > Shown(index)),
          "the decision differs from the order of the instants");
  Require(!planner::ListIsNewer(list_stamp, list_stamp), "a stamp newer than itself");
  const auto [shown_date, shown_time] = Shown(list);
  Require(Converted({shown_date, shown_time}) == list_stamp,
          "a folded year or hour converts otherwise");
  return 0;
}
