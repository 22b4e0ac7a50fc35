#include "bench/board_plan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <random>
#include <string_view>

#include "bench/batch_lines.h"

namespace bench {
namespace {

// 2024-05-14 09:00:00 UTC: even, and far from any daylight-saving change, so that list and
// index times a few days apart keep their order in every time zone.
constexpr std::time_t kBaseTime = 1715677200;
constexpr std::time_t kDaySeconds = 86400;
constexpr int32_t kDuePercent = 10;
constexpr int32_t kEqualPercent = 5;
constexpr uint32_t kPlanSeed = 20240514;
// List and index differ by one DOS time step, by minutes, or by days, so that both the time
// key and the date key decide some areas.
constexpr std::array<std::time_t, 3> kTimeGaps = {2, 2 * 60, 2 * kDaySeconds};

// From this directory on, names have 9 characters.
constexpr int32_t kFirstLongDirectory = 10;
constexpr size_t kShortBaseLength = 8;
constexpr size_t kShortExtensionLength = 3;
// A made-up name keeps this many letters before its "~1".
constexpr size_t kMadeUpLetters = 6;

std::string HostName(int32_t number, int32_t directories, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "/a%05d.%s", static_cast<int>(number), extension);
  return AreaDirectoryName(number % directories) + name;
}

// DOS's name for one host name of the board: all of them are plain letters, digits, "_" and one
// dot at most.
std::string DosName(std::string_view host_name) {
  const size_t dot = host_name.find('.');
  const size_t base = std::min(dot, host_name.size());
  const size_t extension = dot == std::string_view::npos ? 0 : host_name.size() - dot - 1;
  if (base <= kShortBaseLength && extension <= kShortExtensionLength) return Capitals(host_name);
  std::string made_up = Capitals(host_name.substr(0, std::min(base, kMadeUpLetters))) + "~1";
  if (extension > 0) made_up += Capitals(host_name.substr(dot, kShortExtensionLength + 1));
  return made_up;
}

}  // namespace

std::string Capitals(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return capitals;
}

std::string AreaDirectoryName(int32_t directory) {
  std::string name = "d";
  name += std::to_string(directory);
  if (directory >= kFirstLongDirectory) name += "_areas";
  return name;
}

std::vector<PlannedArea> PlanBoard(int32_t areas, int32_t directories) {
  std::mt19937 random(kPlanSeed);
  std::uniform_int_distribution<int32_t> percent(0, 99);
  std::uniform_int_distribution<size_t> gap(0, kTimeGaps.size() - 1);
  // Index times spread over half a day in even seconds.
  std::uniform_int_distribution<std::time_t> offset(0, kDaySeconds / 4);
  std::vector<PlannedArea> plan;
  plan.reserve(static_cast<size_t>(areas));
  for (int32_t number = 1; number <= areas; ++number) {
    PlannedArea area;
    area.number = number;
    area.name = "Bench area " + std::to_string(number);
    area.list_host = HostName(number, directories, "lst");
    area.index_host = HostName(number, directories, "idx");
    area.index_time = kBaseTime + 2 * offset(random);
    const int32_t roll = percent(random);
    const std::time_t difference = kTimeGaps[gap(random)];
    area.due = roll < kDuePercent;
    if (area.due) {
      area.list_time = area.index_time + difference;
    } else if (roll < kDuePercent + kEqualPercent) {
      area.list_time = area.index_time;
    } else {
      area.list_time = area.index_time - difference;
    }
    plan.push_back(std::move(area));
  }
  return plan;
}

std::string ConfiguredPath(const std::string& host_path, PathForm form) {
  if (form == PathForm::kExact) return host_path;
  std::string dos = {kBoardDrive, ':'};
  for (size_t start = 0; start <= host_path.size();) {
    const size_t end = std::min(host_path.find('/', start), host_path.size());
    dos += '\\';
    dos += DosName(std::string_view(host_path).substr(start, end - start));
    start = end + 1;
  }
  return dos;
}

std::string ExpectedBatch(const std::vector<PlannedArea>& plan) {
  std::string batch;
  for (const PlannedArea& area : plan) {
    if (area.due) AppendIndexBuilderLine(batch, area.number);
  }
  if (batch.empty()) AppendUpToDateLine(batch);
  return batch;
}

}  // namespace bench
