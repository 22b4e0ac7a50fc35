// Lookups that fail on the host for a reason DOS has no word for (a directory the user may
// not search) keep DOS's answer on the screen and in the plan, but are named on standard
// error, once per host path, and the run ends with status 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/run/board_run.h"
#include "tests/support/expected_batch.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;
using run_tests::ProcessResult;

// The last area's list file is found by a wildcard search (its file is made by the test).
constexpr std::string_view kBoard = R"(
Hidden | sub/a.lst | 1995-06-09 14:05:42 | sub/a.idx | 1995-06-08 10:00:00
Due    | b.lst     | 1995-06-09 14:05:42 | b.idx     | 1995-06-08 10:00:00
Gone   | gone.lst  | missing             | gone.idx  | missing
Wild   | wild/*.lst | missing            | b.idx     | 1995-06-08 10:00:00
)";

// The same board with the hidden files missing instead: DOS's answer for them.
constexpr std::string_view kMissingBoard = R"(
Hidden | sub/a.lst | missing             | sub/a.idx | missing
Due    | b.lst     | 1995-06-09 14:05:42 | b.idx     | 1995-06-08 10:00:00
Gone   | gone.lst  | missing             | gone.idx  | missing
Wild   | wild/*.lst | missing            | b.idx     | 1995-06-08 10:00:00
)";

TEST(HostFaultTest, ADirectoryTheUserMayNotSearchIsNamedAndTheRunEndsWithStatusOne) {
  if (geteuid() == 0) KORMAK_REQUIRE_TOOL("setpriv");
  const testing_support::TempDir expected_dir;
  tools::LayOutBoard(tools::ParseBoardDescription(kMissingBoard), expected_dir.path());
  const ProcessResult expected = run_tests::RunKormak(expected_dir.path(), {}, host_tests::kInUtc);
  ASSERT_EQ(expected.status, 0);

  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(kBoard), dir.path());
  const fs::path wild_file = dir.Write("wild/w.lst", "FILE1.ZIP\r\n");
  testing_support::SetModificationTime(wild_file,
                                       testing_support::LocalTime(1995, 6, 9, 14, 5, 42));
  // Anyone may enter the board and write kormakx.bat there; no one but the owner may read or
  // search sub and wild, and the run is not the owner.
  fs::permissions(dir.path(), fs::perms::all);
  for (const char* hidden : {"sub", "wild"}) {
    fs::permissions(dir.path() / hidden, fs::perms::owner_read | fs::perms::owner_write);
  }
  const ProcessResult result = host_tests::RunAsOrdinaryUser(dir.path());
  for (const char* hidden : {"sub", "wild"}) {
    fs::permissions(dir.path() / hidden, fs::perms::owner_all);
  }

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, expected.output) << "the report differs from DOS's answer";
  EXPECT_EQ(dir.Read("kormakx.bat"), expected_dir.Read("kormakx.bat"));
  EXPECT_EQ(result.errors,
            "kormak: ./sub/a.lst: Permission denied\n"
            "kormak: ./sub: Permission denied\n"
            "kormak: ./sub/a.idx: Permission denied\n"
            "kormak: ./wild: Permission denied\n");
}

// With no thread to spare (the user's process limit reached), the lookups ahead get no helper:
// the walk takes them itself and the run ends as a sequential one does.
TEST(HostFaultTest, ARunWithNoThreadToSpareWalksWithoutHelpers) {
  KORMAK_REQUIRE_TOOL("prlimit");
  std::vector<std::string> runner = {"prlimit", "--nproc=1"};
  const bool as_root = geteuid() == 0;
  if (as_root) {
    // Root is not held to the limit: the run is made as nobody.
    KORMAK_REQUIRE_TOOL("setpriv");
    runner.insert(runner.begin(), run_tests::kAsNobody.begin(), run_tests::kAsNobody.end());
  }
  // The sanitizer build's leak check needs a thread of its own at the end, which the limit
  // refuses as well.
  const std::vector<std::string> environment = {"TZ=UTC", "KORVEX_LOOKAHEAD=8",
                                                "ASAN_OPTIONS=detect_leaks=0"};
  const testing_support::TempDir dir;
  std::string description;
  for (int area = 1; area <= 2000; ++area) {
    std::string name = "a";
    name += std::to_string(area);
    description += run_tests::AreaLine(name, true);
  }
  tools::LayOutBoard(tools::ParseBoardDescription(description), dir.path());
  dir.Write("kormakx.bat", "DUNVREL /F:9\r\n");
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(dir.path() / "kormakx.bat", fs::perms::all);
  const ProcessResult result = run_tests::RunKormak(dir.path(), {}, environment,
                                                    {.runner = runner, .as_other_user = as_root});
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::IndexLines(2000));
  EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

TEST(HostFaultTest, MissingFilesAloneAreNoFault) {
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(kMissingBoard), dir.path());
  const ProcessResult result = run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
}

}  // namespace
