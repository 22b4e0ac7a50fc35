// A file-size limit (ulimit -f) that the batch file reaches is a failed write, not the end of
// the process: "Error Writing", the batch file left empty, no temporary file left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/run/board_run.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

TEST(WriteLimitTest, AFileSizeLimitReachedByThePlanEndsWithErrorWritingAndAnEmptyBatchFile) {
  KORMAK_REQUIRE_TOOL("prlimit");
  const testing_support::TempDir dir;
  std::string description;
  for (int area = 1; area <= 2000; ++area) {
    description += run_tests::AreaLine("a" + std::to_string(area), true);
  }
  tools::LayOutBoard(tools::ParseBoardDescription(description), dir.path());
  dir.Write("kormakx.bat", "DUNVREL /F:9\r\n");
  // The plan, about 34,000 bytes, passes the limit; the report, larger still, goes through a
  // pipe to cat, which runs without the limit. The status is kormak's (pipefail).
  const std::vector<std::string> runner = {
      "bash", "-c", "set -o pipefail; prlimit --fsize=16384 \"$@\" | cat", "bash"};
  const run_tests::ProcessResult result =
      run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc, {.runner = runner});
  EXPECT_EQ(result.status, 1) << "a status of 153 is an end by SIGXFSZ";
  EXPECT_NE(result.output.find("Error Writing: kormakx.bat"), std::string::npos);
  EXPECT_EQ(result.errors, "kormak: kormakx.bat: Disk full\n");
  EXPECT_EQ(dir.Read("kormakx.bat"), "");
  EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

}  // namespace
