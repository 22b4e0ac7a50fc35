#include "dos/host/local_stamps.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "dos/date_time_words.h"

namespace dos {

namespace {

constexpr int kLastYear = 2107;
constexpr int kTmYearBase = 1900;

constexpr std::time_t kSecondsPerMinute = 60;
constexpr std::time_t kSecondsPerHour = 3600;
constexpr std::time_t kSecondsPerDay = 86400;

std::time_t FloorDivide(std::time_t value, std::time_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

struct Civil {
  int year;
  int month;  // 1-12
  int day;    // 1-31
  int hour;
  int minute;
  int second;
};

// Universal time as a calendar, by days counted from 1970-01-01 (H. Hinnant's civil_from_days).
Civil CivilOf(std::time_t when) {
  const std::time_t days = FloorDivide(when, kSecondsPerDay);
  const std::time_t seconds = when - days * kSecondsPerDay;
  const std::time_t shifted = days + 719468;
  const std::time_t era = FloorDivide(shifted, 146097);
  const std::time_t day_of_era = shifted - era * 146097;
  const std::time_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::time_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::time_t month_index = (5 * day_of_year + 2) / 153;
  const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  return {static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0)),
          month,
          static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1),
          static_cast<int>(seconds / kSecondsPerHour),
          static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute),
          static_cast<int>(seconds % kSecondsPerMinute)};
}

bool SameAsSystem(const Civil& civil, const std::tm& local) {
  return civil.year == local.tm_year + kTmYearBase && civil.month == local.tm_mon + 1 &&
         civil.day == local.tm_mday && civil.hour == local.tm_hour &&
         civil.minute == local.tm_min && civil.second == local.tm_sec;
}

}  // namespace

DosTimestamp TimestampFromHostTime(std::time_t when) {
  const DosTimestamp earliest{PackDate(kFirstDosYear, 1, 1), PackTime(0, 0, 0)};
  const DosTimestamp latest{PackDate(kLastYear, 12, 31), PackTime(23, 59, 58)};
  std::tm local{};
  // A time too far out for the calendar lies beyond one end of the DOS range or the other.
  if (localtime_r(&when, &local) == nullptr) return when < 0 ? earliest : latest;
  const int year = local.tm_year + kTmYearBase;
  if (year < kFirstDosYear) return earliest;
  if (year > kLastYear) return latest;
  // A leap second (tm_sec 60) still fits the five-bit field as 30.
  return {PackDate(year, local.tm_mon + 1, local.tm_mday),
          PackTime(local.tm_hour, local.tm_min, local.tm_sec)};
}

namespace {

// The zone the hours were kept in, as the last tzset left it.
struct Zone {
  const char* standard_name = nullptr;
  const char* summer_name = nullptr;
  long west_of_utc = 0;
  friend bool operator==(const Zone&, const Zone&) = default;
};

Zone CurrentZone() {
  return {tzname[0], tzname[1], timezone};
}

// One hour of universal time in local time. With an offset of half or quarter hours the hour
// may run past local midnight, into the next day.
struct KeptHour {
  std::time_t hour = -1;         // hours since 1970 in universal time; -1: none
  std::time_t first_second = 0;  // the local second of the day its first second falls on
  uint16_t date = 0;             // the date word of that day
  uint16_t next_date = 0;        // and of the day after it
};

// Fills `slot` for `hour`, when the arithmetic holds through it and both its days lie in the
// years a stamp can hold; false when they do not.
bool Keep(std::time_t hour, KeptHour& slot) {
  const std::time_t first = hour * kSecondsPerHour;
  const std::time_t last = first + kSecondsPerHour - 1;
  std::tm at_first{};
  std::tm at_last{};
  if (localtime_r(&first, &at_first) == nullptr || localtime_r(&last, &at_last) == nullptr ||
      at_first.tm_gmtoff != at_last.tm_gmtoff) {
    return false;
  }
  const long offset = at_first.tm_gmtoff;
  if (!SameAsSystem(CivilOf(first + offset), at_first) ||
      !SameAsSystem(CivilOf(last + offset), at_last)) {
    return false;
  }
  const std::time_t day = FloorDivide(first + offset, kSecondsPerDay);
  const Civil today = CivilOf(day * kSecondsPerDay);
  const Civil tomorrow = CivilOf((day + 1) * kSecondsPerDay);
  if (today.year < kFirstDosYear || tomorrow.year > kLastYear) return false;
  slot = {hour, first + offset - day * kSecondsPerDay, PackDate(today.year, today.month, today.day),
          PackDate(tomorrow.year, tomorrow.month, tomorrow.day)};
  return true;
}

constexpr size_t kKeptHours = 64;

}  // namespace

struct LocalStamps::Kept {
  Zone zone;
  std::array<KeptHour, kKeptHours> hours{};
};

LocalStamps::LocalStamps() : kept_(std::make_unique<Kept>()) {}

LocalStamps::~LocalStamps() = default;

DosTimestamp LocalStamps::FromHostTime(std::time_t when) {
  // Well inside the years a DOS stamp can hold; anything else goes to the system.
  constexpr std::time_t kLatestKept = 4'000'000'000;
  if (when < 0 || when > kLatestKept) return TimestampFromHostTime(when);
  if (const Zone zone = CurrentZone(); !(zone == kept_->zone)) {
    kept_->zone = zone;
    kept_->hours.fill({});
  }
  const std::time_t hour = when / kSecondsPerHour;  // `when` is not negative here
  KeptHour& kept = kept_->hours[static_cast<size_t>(hour) % kKeptHours];
  if (kept.hour != hour && !Keep(hour, kept)) return TimestampFromHostTime(when);
  // Under a day and an hour: small unsigned arithmetic.
  auto seconds = static_cast<uint32_t>(kept.first_second + (when - hour * kSecondsPerHour));
  uint16_t date = kept.date;
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    date = kept.next_date;
  }
  return {date, PackTime(static_cast<int>(seconds / kSecondsPerHour),
                         static_cast<int>(seconds % kSecondsPerHour / kSecondsPerMinute),
                         static_cast<int>(seconds % kSecondsPerMinute))};
}

}  // namespace dos
