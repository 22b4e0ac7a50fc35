// Descriptors running short lose no area: under a low limit, or with most of a limit taken by
// descriptors inherited from the parent, a board spread over more directories than there are
// descriptors left is planned as it is without a limit, at every width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/run/kormak_process.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

// More directories than the kept descriptors of the walk and of its helpers ever found room
// for under 256 descriptors, each met again only after all the others (area n lies in
// directory n % kDirectories), named in capitals over lower-case host names, so that every
// directory is listed and kept.
constexpr int kDirectories = 600;
constexpr int kAreas = 6000;

bool Due(int area) {
  return area % 3 == 0;
}

std::string Number(int value, int digits) {
  std::string text = std::to_string(value);
  return std::string(static_cast<size_t>(digits) - text.size(), '0') + text;
}

void LayOutSpreadBoard(const testing_support::TempDir& dir) {
  std::string files;
  std::string records;
  for (int area = 0; area < kAreas; ++area) {
    const std::string directory = "d" + Number(area % kDirectories, 4);
    const std::string name = "a" + Number(area, 5);
    const std::string host = "c:\\" + directory + "\\" + name;
    files += "A | " + host + ".lst | " + (Due(area) ? "1995-06-10" : "1995-06-08") +
             " 10:00:00 | " + host + ".idx | 1995-06-09 10:00:00\n";
    std::string dos = "C:\\" + directory + "\\" + name;
    for (char& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    records += "Area " + std::to_string(area) + " | " + dos + ".LST | missing | " + dos +
               ".IDX | missing\n";
  }
  tools::LayOutBoard(tools::ParseBoardDescription(files), dir.path());
  tools::LayOutBoard(tools::ParseBoardDescription(records), dir.path());
}

struct Plan {
  run_tests::ProcessResult result;
  std::string batch;
};

Plan RunOn(const testing_support::TempDir& board, const std::string& width,
           const std::vector<std::string>& runner) {
  std::vector<std::string> environment = host_tests::kInUtc;
  environment.push_back("KORVEX_DRIVE_C=" + board.path().string());
  environment.push_back("KORVEX_LOOKAHEAD=" + width);
  board.Write("kormakx.bat", "");
  Plan plan{run_tests::RunKormak(board.path(), {}, environment, {.runner = runner}), ""};
  plan.batch = board.Read("kormakx.bat");
  return plan;
}

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Limit {
  const char* what;
  std::vector<std::string> runner;
};

TEST(DescriptorLimitTest, EveryLimitPlansWhatARunWithoutOnePlans) {
  KORMAK_REQUIRE_TOOL("prlimit");
  KORMAK_REQUIRE_TOOL("bash");
  const testing_support::TempDir board;
  LayOutSpreadBoard(board);
  // 800 descriptors open when kormak starts, as a parent that leaks them leaves them.
  const std::vector<std::string> inherited = {
      "prlimit",
      "--nofile=1024",
      "bash",
      "-c",
      "for ((fd = 3; fd < 803; ++fd)); do eval \"exec $fd</dev/null\"; done; exec \"$@\"",
      "bash"};
  const std::vector<Limit> limits = {
      {"ulimit -n 16", {"prlimit", "--nofile=16"}},
      {"ulimit -n 32", {"prlimit", "--nofile=32"}},
      {"ulimit -n 256", {"prlimit", "--nofile=256"}},
      {"800 inherited under 1024", inherited},
  };
  for (const std::string width : {"1", "8", "256"}) {
    const Plan unlimited = RunOn(board, width, {});
    ASSERT_EQ(unlimited.result.status, 0) << unlimited.result.errors;
    ASSERT_EQ(Lines(unlimited.batch), static_cast<size_t>((kAreas + 2) / 3));
    for (const Limit& limit : limits) {
      SCOPED_TRACE(std::string(limit.what) + ", KORVEX_LOOKAHEAD=" + width);
      const Plan limited = RunOn(board, width, limit.runner);
      EXPECT_EQ(limited.result.status, 0);
      EXPECT_EQ(limited.result.errors.substr(0, 300), "");
      EXPECT_EQ(Lines(limited.batch), Lines(unlimited.batch));
      EXPECT_TRUE(limited.batch == unlimited.batch);
      EXPECT_TRUE(limited.result.output == unlimited.result.output);
    }
  }
}

}  // namespace
