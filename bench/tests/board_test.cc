#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/board_plan.h"
#include "bench/board_writer.h"
#include "planner/batch_script.h"
#include "tests/support/expected_batch.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tools/farea_record_builder.h"

namespace bench {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// Runs `command` in `dir` with its output in `output_file`; returns the exit status.
int RunIn(const std::filesystem::path& dir, const std::string& command,
          const std::string& output_file) {
  const std::string line =
      "cd '" + dir.string() + "' && " + command + " >" + output_file + " 2>&1 </dev/null";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> DueLines(const std::vector<PlannedArea>& plan) {
  std::vector<std::string> lines;
  for (const PlannedArea& area : plan) {
    if (area.due) {
      lines.push_back(std::string(planner::kIndexBuilderLine) + std::to_string(area.number));
    }
  }
  return lines;
}

std::string Field(const std::string& file, size_t record, size_t offset, size_t width) {
  const std::string field = file.substr(record * tools::kAreaRecordSize + offset, width);
  return field.substr(0, field.find('\0'));
}

std::time_t ModificationTime(const std::filesystem::path& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0 ? status.st_mtime : -1;
}

TEST(BoardPlanTest, AboutATenthOfTheAreasAreDueAndTheTimesSayWhich) {
  const std::vector<PlannedArea> plan = PlanBoard(2000);
  ASSERT_EQ(plan.size(), 2000u);
  size_t due = 0;
  size_t equal = 0;
  std::set<std::string> paths;
  for (size_t i = 0; i < plan.size(); ++i) {
    const PlannedArea& area = plan[i];
    EXPECT_EQ(area.number, static_cast<int32_t>(i + 1));
    EXPECT_EQ(area.due, area.list_time > area.index_time) << area.number;
    // Even seconds apart, so a 2-second stamp orders them as make and ninja do.
    EXPECT_EQ((area.list_time - area.index_time) % 2, 0) << area.number;
    EXPECT_EQ(area.index_time % 2, 0) << area.number;
    due += area.due ? 1 : 0;
    equal += area.list_time == area.index_time ? 1 : 0;
    paths.insert(area.list_host);
    paths.insert(area.index_host);
  }
  EXPECT_GT(due, 150u);
  EXPECT_LT(due, 250u);
  EXPECT_GT(equal, 0u);
  EXPECT_EQ(paths.size(), 2 * plan.size());
  EXPECT_EQ(PlanBoard(2000)[1234].list_time, plan[1234].list_time);
}

TEST(BoardPlanTest, LargestBoardKeepsDosNamesInTheirFields) {
  const std::vector<PlannedArea> plan = PlanBoard(40000);
  for (const PlannedArea& area : {plan.front(), plan.back()}) {
    for (const std::string& host : {area.list_host, area.index_host}) {
      const std::string name = host.substr(host.find('/') + 1);
      EXPECT_LE(name.find('.'), 8u) << name;
      EXPECT_EQ(name.size() - name.find('.'), 4u) << name;
      EXPECT_LT(ConfiguredPath(host, PathForm::kCapitals).size(), tools::kPathWidth);
    }
    EXPECT_LE(area.name.size(), 40u);
  }
}

TEST(BoardPlanTest, ConfiguredPathsByForm) {
  EXPECT_EQ(ConfiguredPath("d3/a00042.lst", PathForm::kExact), "d3/a00042.lst");
  EXPECT_EQ(ConfiguredPath("d3/a00042.lst", PathForm::kCapitals), "F:\\D3\\A00042.LST");
  // A name longer than 8.3 by DOSBox's made-up name.
  EXPECT_EQ(ConfiguredPath("d13_areas/a00042.lst", PathForm::kExact), "d13_areas/a00042.lst");
  EXPECT_EQ(ConfiguredPath("d13_areas/a00042.lst", PathForm::kCapitals),
            "F:\\D13_AR~1\\A00042.LST");
}

TEST(BoardPlanTest, TwentyDirectoriesHoldLongNamesThatDosboxNumbersOne) {
  std::set<std::string> directories;
  std::set<std::string> dos_names;
  for (const PlannedArea& area : PlanBoard(100, 20)) {
    const std::string directory = area.list_host.substr(0, area.list_host.find('/'));
    directories.insert(directory);
    dos_names.insert(ConfiguredPath(directory, PathForm::kCapitals));
  }
  EXPECT_EQ(directories.size(), 20u);
  // Each made-up name is the first of its six letters, so no two may share them.
  EXPECT_EQ(dos_names.size(), 20u);
  EXPECT_EQ(std::count_if(directories.begin(), directories.end(),
                          [](const std::string& name) { return name.size() > 8; }),
            10);
  // Bench's own boards keep their eight short names.
  EXPECT_EQ(PlanBoard(10)[9].list_host, "d2/a00010.lst");
}

class BoardFormTest : public ::testing::TestWithParam<PathForm> {};

TEST_P(BoardFormTest, RecordsFilesAndTimesFollowThePlan) {
  TempDir dir;
  const std::vector<PlannedArea> plan = PlanBoard(300);
  WriteBoard(plan, GetParam(), dir.path());
  const std::string areas = dir.Read(kAreaFileName);
  const std::string host_areas = dir.Read(kHostAreaFileName);
  ASSERT_EQ(areas.size(), plan.size() * tools::kAreaRecordSize);
  ASSERT_EQ(host_areas.size(), areas.size());
  for (size_t i = 0; i < plan.size(); ++i) {
    const PlannedArea& area = plan[i];
    EXPECT_EQ(Field(areas, i, tools::kAreaNameOffset, tools::kAreaNameWidth), area.name);
    EXPECT_EQ(Field(areas, i, tools::kListPathOffset, tools::kPathWidth),
              ConfiguredPath(area.list_host, GetParam()));
    EXPECT_EQ(Field(areas, i, tools::kIndexPathOffset, tools::kPathWidth),
              ConfiguredPath(area.index_host, GetParam()));
    EXPECT_EQ(Field(host_areas, i, tools::kListPathOffset, tools::kPathWidth), area.list_host);
    EXPECT_EQ(Field(host_areas, i, tools::kIndexPathOffset, tools::kPathWidth), area.index_host);
    EXPECT_EQ(ModificationTime(dir.path() / area.list_host), area.list_time);
    EXPECT_EQ(ModificationTime(dir.path() / area.index_host), area.index_time);
  }
  // The parallel floor's input on a capitals board: the host paths in capitals.
  if (GetParam() == PathForm::kCapitals) {
    const std::string capitals = dir.Read(kCapitalHostAreaFileName);
    ASSERT_EQ(capitals.size(), areas.size());
    EXPECT_EQ(Field(capitals, 7, tools::kListPathOffset, tools::kPathWidth),
              Capitals(plan[7].list_host));
  } else {
    EXPECT_FALSE(dir.Exists(kCapitalHostAreaFileName));
  }
  // In the capitals form no configured name exists on disk as written: every lookup needs the
  // case-insensitive match.
  if (GetParam() == PathForm::kCapitals) {
    std::string upper = plan[0].list_host;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_FALSE(dir.Exists(upper));
  }
  EXPECT_EQ(Lines(dir.Read(kExpectedBatchName)), DueLines(plan));
}

TEST_P(BoardFormTest, FloorWritesTheExpectedBatchAndTheEchoLineWhenNothingIsDue) {
  TempDir dir;
  const std::vector<PlannedArea> plan = PlanBoard(300);
  WriteBoard(plan, GetParam(), dir.path());
  const std::string floor = std::string(BENCH_FLOOR_PATH) + " " + kHostAreaFileName + " floor.bat";
  ASSERT_EQ(RunIn(dir.path(), floor, "floor.out"), 0) << dir.Read("floor.out");
  EXPECT_EQ(dir.Read("floor.bat"), dir.Read(kExpectedBatchName));
  for (const PlannedArea& area : plan) {
    testing_support::SetModificationTime(dir.path() / area.index_host, area.list_time + 2);
  }
  ASSERT_EQ(RunIn(dir.path(), floor, "floor.out"), 0) << dir.Read("floor.out");
  EXPECT_EQ(dir.Read("floor.bat"), testing_support::UpToDateBatch());
}

INSTANTIATE_TEST_SUITE_P(BothForms, BoardFormTest,
                         ::testing::Values(PathForm::kExact, PathForm::kCapitals),
                         [](const ::testing::TestParamInfo<PathForm>& form) {
                           return form.param == PathForm::kExact ? "Exact" : "Capitals";
                         });

TEST(PeerFilesTest, MakeAndNinjaTakeTheSameDecisionAsThePlan) {
  KORMAK_REQUIRE_TOOL("make");
  KORMAK_REQUIRE_TOOL("ninja");
  TempDir dir;
  const std::vector<PlannedArea> plan = PlanBoard(300);
  WriteBoard(plan, PathForm::kExact, dir.path());
  const std::vector<std::string> due = DueLines(plan);
  ASSERT_FALSE(due.empty());

  EXPECT_EQ(RunIn(dir.path(), "make -q", "make-q.out"), 1) << dir.Read("make-q.out");
  ASSERT_EQ(RunIn(dir.path(), "make -n", "make-n.out"), 0) << dir.Read("make-n.out");
  EXPECT_EQ(Lines(dir.Read("make-n.out")), due);

  ASSERT_EQ(RunIn(dir.path(), "NINJA_STATUS= ninja -n", "ninja.out"), 0) << dir.Read("ninja.out");
  std::vector<std::string> ninja_lines = Lines(dir.Read("ninja.out"));
  std::vector<std::string> sorted_due = due;
  std::sort(ninja_lines.begin(), ninja_lines.end());
  std::sort(sorted_due.begin(), sorted_due.end());
  EXPECT_EQ(ninja_lines, sorted_due);
  EXPECT_FALSE(dir.Exists(".ninja_log"));

  for (const PlannedArea& area : plan) {
    testing_support::SetModificationTime(dir.path() / area.index_host, area.list_time);
  }
  EXPECT_EQ(RunIn(dir.path(), "make -q", "make-q.out"), 0) << dir.Read("make-q.out");
  ASSERT_EQ(RunIn(dir.path(), "NINJA_STATUS= ninja -n", "ninja.out"), 0);
  EXPECT_EQ(Lines(dir.Read("ninja.out")), std::vector<std::string>{"ninja: no work to do."});
}

}  // namespace
}  // namespace bench
