// When the new kormakx.bat cannot be renamed over the old one, the run ends "Error Writing"
// with status 1, and no plan of an earlier run stays: the old file is emptied in place, or,
// where even that is refused, standard error names it as stale. Links are never followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/host/other_user.h"
#include "tests/support/expected_batch.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;

using host_tests::kOldPlan;
const host_tests::Identity kRunner{2002, 2002};

// A sticky directory, as /tmp is, in which the old kormakx.bat is user 2001's: another user
// may write that file but not rename over its name (EPERM).
struct StickyBoard {
  StickyBoard() {
    tools::LayOutBoard(tools::ParseBoardDescription(host_tests::kOneDueArea), dir.path());
    fs::permissions(dir.path(), fs::perms::all | fs::perms::sticky_bit);
  }
  testing_support::TempDir dir;
};

TEST(BatchRenameFailureTest, ARenameRefusedInAStickyDirectoryEmptiesTheOldPlanInPlace) {
  KORMAK_REQUIRE_OTHER_USERS();
  const StickyBoard board;
  const fs::path batch = board.dir.Write("kormakx.bat", kOldPlan);
  ASSERT_EQ(chown(batch.c_str(), 2001, 2001), 0);
  fs::permissions(batch, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                             ~fs::perms::others_exec);
  const run_tests::ProcessResult result = host_tests::RunAsOtherUser(kRunner, board.dir.path());
  EXPECT_EQ(result.status, 1);
  // The screen is the one of any failed write.
  EXPECT_NE(result.output.find("\r\nError Writing: kormakx.bat\r\n"), std::string::npos);
  EXPECT_EQ(result.errors, "kormak: kormakx.bat: Permission denied\n");
  EXPECT_EQ(board.dir.Read("kormakx.bat"), "");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(batch)));
  EXPECT_EQ(host_tests::TemporaryFiles(board.dir.path()), std::vector<std::string>{});
}

TEST(BatchRenameFailureTest, ALinkThatCannotBeReplacedIsNamedAsStaleAndItsTargetKeptAsItWas) {
  KORMAK_REQUIRE_OTHER_USERS();
  const StickyBoard board;
  const fs::path target = board.dir.Write("plan.txt", kOldPlan);
  fs::permissions(target, fs::perms::all);
  const fs::path link = board.dir.path() / "kormakx.bat";
  fs::create_symlink("plan.txt", link);
  ASSERT_EQ(lchown(link.c_str(), 2001, 2001), 0);
  const run_tests::ProcessResult result = host_tests::RunAsOtherUser(kRunner, board.dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("\r\nError Writing: kormakx.bat\r\n"), std::string::npos);
  EXPECT_EQ(result.errors,
            "kormak: kormakx.bat: Permission denied\n"
            "kormak: ./kormakx.bat: holds an earlier plan, not emptied: Too many levels of "
            "symbolic links\n");
  EXPECT_EQ(board.dir.Read("plan.txt"), kOldPlan);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(host_tests::TemporaryFiles(board.dir.path()), std::vector<std::string>{});
}

// A file bind-mounted over kormakx.bat is busy: it cannot be renamed over (EBUSY), and what
// the name shows, the mounted file, is emptied.
TEST(BatchRenameFailureTest, ABindMountedBatchFileIsEmptiedInPlace) {
  const testing_support::TempDir board;
  tools::LayOutBoard(tools::ParseBoardDescription(host_tests::kOneDueArea), board.path());
  board.Write("kormakx.bat", "");
  const testing_support::TempDir elsewhere;
  const fs::path mounted = elsewhere.Write("plan.bat", kOldPlan);
  const testing_support::TempDir results;
  const std::string script =
      "mount --bind \"$1\" \"$2\"/kormakx.bat || exit 99\n"
      "cd \"$2\" && \"$4\" >\"$3/stdout\" 2>\"$3/stderr\" </dev/null\n"
      "echo $? >\"$3/status\"\n"
      "ls -A >\"$3/listing\"\n";
  const int status = testing_support::RunTool(
      {"unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh", mounted.string(),
       board.path().string(), results.path().string(), KORMAK_BINARY},
      {}, results.path() / "log");
  if (status != 0) {
    if (testing_support::ToolsRequired()) FAIL() << results.Read("log");
    GTEST_SKIP() << "no mount namespace with a bind mount here (needs root): "
                 << results.Read("log");
  }
  EXPECT_EQ(results.Read("status"), "1\n");
  EXPECT_NE(results.Read("stdout").find("\r\nError Writing: kormakx.bat\r\n"), std::string::npos);
  EXPECT_EQ(results.Read("stderr"), "kormak: kormakx.bat: Device I/O error\n");
  EXPECT_EQ(testing_support::ReadFile(mounted), "");
  EXPECT_EQ(results.Read("listing").find(".kormakx"), std::string::npos);
}

}  // namespace
