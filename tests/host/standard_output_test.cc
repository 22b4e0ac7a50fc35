// Standard descriptors as a host may hand them over: closed, full, a pipe nobody reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/support/expected_batch.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

using run_tests::Output;
using run_tests::ProcessResult;

constexpr int kHostileAreas = 2000;

void LayOut(const testing_support::TempDir& dir, const std::string& description) {
  tools::LayOutBoard(tools::ParseBoardDescription(description), dir.path());
}

// With standard output closed, creating the batch file once took descriptor 1 and the report
// was written into it.
TEST(StandardOutputTest, AClosedOutputNeverLetsTheReportIntoTheBatchFile) {
  const testing_support::TempDir dir;
  LayOut(dir, host_tests::HostileDueAreas(kHostileAreas));
  const ProcessResult result =
      run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc, {.output = Output::kClosed});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "kormak: standard output: Bad file descriptor\n");
  EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::IndexLines(kHostileAreas));
}

TEST(StandardOutputTest, AReportThatCouldNotBeWrittenIsAFailureNamedOnStandardError) {
  const struct {
    const char* name;
    Output output;
    std::string error;
  } cases[] = {
      {"full device", Output::kFullDevice, "kormak: standard output: No space left on device\n"},
      {"closed pipe", Output::kClosedPipe, "kormak: standard output: Broken pipe\n"},
      {"closed", Output::kClosed, "kormak: standard output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::TempDir dir;
    LayOut(dir, host_tests::HostileDueAreas(3));
    const ProcessResult run =
        run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc, {.output = c.output});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, c.error);
    EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::IndexLines(3));
    for (const char* option : {"--help", "--version"}) {
      const ProcessResult answer =
          run_tests::RunKormak(dir.path(), {option}, host_tests::kInUtc, {.output = c.output});
      EXPECT_EQ(answer.signal, 0) << option;
      EXPECT_EQ(answer.status, 1) << option;
      EXPECT_EQ(answer.errors, c.error) << option;
    }
  }
}

// The untrapped failure keeps its status when its report is lost too; standard error still
// names the file and the lost report.
TEST(StandardOutputTest, AnUntrappedFailureStillEndsWith255) {
  const testing_support::TempDir dir;
  dir.MakeDir("kormakx.bat");
  const ProcessResult result =
      run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc, {.output = Output::kFullDevice});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.errors,
            "kormak: kormakx.bat: Path/File access error\n"
            "kormak: standard output: No space left on device\n");
}

TEST(StandardOutputTest, AnOrdinaryRunWritesNothingOnStandardError) {
  const testing_support::TempDir dir;
  LayOut(dir, host_tests::HostileDueAreas(3));
  const ProcessResult result = run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_NE(result.output.find("Number of Index Areas to Revise: 3 "), std::string::npos);
}

}  // namespace
