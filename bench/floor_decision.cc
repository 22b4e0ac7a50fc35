#include "bench/floor_decision.h"

#include <sys/stat.h>

namespace bench {
namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;
// A stamp shows the year in two digits, read back as 1980 to 2079.
constexpr int kCenturyPivot = 80;

constexpr int32_t YearOfStamp(int year) {
  const int two_digits = year % 100;
  return two_digits >= kCenturyPivot ? 1900 + two_digits : 2000 + two_digits;
}

constexpr StampKeys kFirstStamp = {19800101, 0};
// 2107-12-31 23:59:58, whose two-digit year reads back as 2007.
constexpr StampKeys kLastStamp = {YearOfStamp(kLastDosYear) * 10000 + 1231, 235958};

}  // namespace

StampKeys KeysOfLocalFields(int year, int month, int day, int hour, int minute, int second) {
  if (year < kFirstDosYear) return kFirstStamp;
  if (year > kLastDosYear) return kLastStamp;
  return {YearOfStamp(year) * 10000 + month * 100 + day,
          hour * 10000 + minute * 100 + (second / 2) * 2};
}

StampKeys KeysOfTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return KeysOfLocalFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
}

StampKeys KeysOfFile(const char* host_path) {
  struct stat status {};
  if (stat(host_path, &status) != 0) return {};
  return KeysOfTime(status.st_mtime);
}

bool ListIsNewer(const StampKeys& list, const StampKeys& index) {
  if (list.date != index.date) return list.date > index.date;
  return list.time > index.time;
}

}  // namespace bench
