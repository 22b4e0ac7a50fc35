#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/board_plan.h"
#include "bench/board_writer.h"
#include "tests/support/expected_batch.h"
#include "tests/support/temp_dir.h"

namespace bench {
namespace {

using testing_support::TempDir;

// Runs a floor in `dir` (output and errors to `log`); returns its exit status.
int RunFloor(const std::filesystem::path& dir, const std::string& command) {
  const std::string line =
      "cd '" + dir.string() + "' && " + command + " >floor.log 2>&1 </dev/null";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The parallel floor's batch file at each thread count, for comparing with the sequential one.
std::vector<std::string> ParallelBatches(const TempDir& dir, PathForm form) {
  const std::string input = form == PathForm::kCapitals
                                ? std::string("-c ") + kCapitalHostAreaFileName
                                : std::string(kHostAreaFileName);
  std::vector<std::string> batches;
  for (const int threads : {1, 3, 15}) {
    const std::string command = std::string(BENCH_PARALLEL_FLOOR_PATH) + " -j " +
                                std::to_string(threads) + " " + input + " parallel.bat";
    EXPECT_EQ(RunFloor(dir.path(), command), 0) << dir.Read("floor.log");
    batches.push_back(dir.Read("parallel.bat"));
  }
  return batches;
}

std::string SequentialBatch(const TempDir& dir) {
  const std::string command =
      std::string(BENCH_FLOOR_PATH) + " " + kHostAreaFileName + " sequential.bat";
  EXPECT_EQ(RunFloor(dir.path(), command), 0) << dir.Read("floor.log");
  return dir.Read("sequential.bat");
}

class ParallelFloorTest : public ::testing::TestWithParam<PathForm> {};

TEST_P(ParallelFloorTest, WritesTheSequentialFloorsBatchAtEveryThreadCount) {
  TempDir dir;
  // 20 directories, half of them with names longer than 8.3.
  std::vector<PlannedArea> plan = PlanBoard(700, 20);
  WriteBoard(plan, GetParam(), dir.path());
  const std::string sequential = SequentialBatch(dir);
  ASSERT_EQ(sequential, dir.Read(kExpectedBatchName));
  for (const std::string& parallel : ParallelBatches(dir, GetParam())) {
    EXPECT_EQ(parallel, sequential);
  }

  // A missing index makes an area due; a missing list, or a missing directory, leaves both
  // files without a stamp, so that the area is not due.
  std::filesystem::remove(dir.path() / plan[4].index_host);
  std::filesystem::remove(dir.path() / plan[5].list_host);
  std::filesystem::remove_all(dir.path() / AreaDirectoryName(13));
  const std::string changed = SequentialBatch(dir);
  ASSERT_NE(changed, sequential);
  for (const std::string& parallel : ParallelBatches(dir, GetParam())) {
    EXPECT_EQ(parallel, changed);
  }
}

TEST_P(ParallelFloorTest, WritesTheEchoLineWhenNothingIsDue) {
  TempDir dir;
  const std::vector<PlannedArea> plan = PlanBoard(200, 20);
  WriteBoard(plan, GetParam(), dir.path());
  for (const PlannedArea& area : plan) {
    testing_support::SetModificationTime(dir.path() / area.index_host, area.list_time + 2);
  }
  for (const std::string& parallel : ParallelBatches(dir, GetParam())) {
    EXPECT_EQ(parallel, testing_support::UpToDateBatch());
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ParallelFloorTest,
                         ::testing::Values(PathForm::kExact, PathForm::kCapitals),
                         [](const ::testing::TestParamInfo<PathForm>& form) {
                           return form.param == PathForm::kExact ? "Exact" : "Capitals";
                         });

}  // namespace
}  // namespace bench
