// The batch file is a new file renamed over the name when the run ends: links are replaced,
// never written through; a plan is whole or the file is empty; two runs at once each leave a
// whole plan of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/fault/fault_run.h"
#include "tests/host/host_process.h"
#include "tests/support/expected_batch.h"
#include "tests/support/required_tool.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;
using run_tests::ProcessResult;

constexpr std::string_view kBoard = R"(
Due   | due.lst   | 1995-06-09 14:05:42 | due.idx   | 1995-06-08 10:00:00
Fresh | fresh.lst | 1995-06-08 10:00:00 | fresh.idx | 1995-06-09 14:05:42
)";

struct FileFacts {
  std::string bytes;
  timespec modified{};
};

FileFacts Facts(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return {testing_support::ReadFile(file), info.st_mtim};
}

bool Same(const FileFacts& a, const FileFacts& b) {
  return a.bytes == b.bytes && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

TEST(BatchReplacementTest, ALinkNamedKormakxBatIsReplacedAndItsTargetKeepsBytesAndTime) {
  for (const char* target : {"FAREA.DAT", "due.idx"}) {
    for (const bool hard : {false, true}) {
      SCOPED_TRACE(std::string(hard ? "hard" : "symbolic") + " link to " + target);
      const testing_support::TempDir dir;
      tools::LayOutBoard(tools::ParseBoardDescription(kBoard), dir.path());
      const fs::path link = dir.path() / "kormakx.bat";
      if (hard) {
        fs::create_hard_link(dir.path() / target, link);
      } else {
        fs::create_symlink(target, link);
      }
      const FileFacts before = Facts(dir.path() / target);
      const ProcessResult result = run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc);
      EXPECT_EQ(result.status, 0);
      const FileFacts after = Facts(dir.path() / target);
      EXPECT_TRUE(Same(before, after)) << "the link's target changed";
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
      EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
      EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
    }
  }
}

TEST(BatchReplacementTest, TheNameKeepsItsCaseAndTheOldFileItsPermissions) {
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(kBoard), dir.path());
  const fs::path old_file = dir.Write("KORMAKX.BAT", "an earlier, longer plan\r\n");
  fs::permissions(old_file, fs::perms::owner_all | fs::perms::group_read);
  EXPECT_EQ(run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc).status, 0);
  EXPECT_EQ(dir.Read("KORMAKX.BAT"), testing_support::AreaCommands(1));
  EXPECT_FALSE(dir.Exists("kormakx.bat"));
  EXPECT_EQ(fs::status(old_file).permissions(), fs::perms::owner_all | fs::perms::group_read);
}

TEST(BatchReplacementTest, AFailedOpeningOfFareaDatLeavesAnEmptyBatchFile) {
  const testing_support::TempDir dir;
  dir.Write("kormakx.bat", "DUNVREL /F:9\r\n");
  const ProcessResult result = run_tests::RunKormak(dir.path(), {"nowhere"}, host_tests::kInUtc);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("Error Opening: "), std::string::npos);
  EXPECT_EQ(dir.Read("kormakx.bat"), "");
  EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

// What cannot take the name fails before FAREA.DAT is opened, with the report DOS would give.
TEST(BatchReplacementTest, ANameThatCannotBeReplacedEndsWithTheUntrappedReport) {
  if (geteuid() == 0) KORMAK_REQUIRE_TOOL("setpriv");
  const struct {
    const char* what;
    bool writable_directory;
    bool read_only_batch;
  } cases[] = {
      {"a directory the user may not write", false, false},
      {"a read-only kormakx.bat", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::TempDir dir;
    tools::LayOutBoard(tools::ParseBoardDescription(kBoard), dir.path());
    const fs::path batch = dir.Write("kormakx.bat", "DUNVREL /F:9\r\n");
    fs::permissions(
        batch, c.read_only_batch ? fs::perms::owner_read | fs::perms::others_read : fs::perms::all);
    fs::permissions(dir.path(),
                    c.writable_directory
                        ? fs::perms::all
                        : fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const ProcessResult result = host_tests::RunAsOrdinaryUser(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output,
              "\r\nPermission denied in line 0 of module KORMAK   at address 0000:0000\r\n");
    EXPECT_EQ(dir.Read("kormakx.bat"), "DUNVREL /F:9\r\n");
    EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
  }
}

// Cron started the next run before the last one ended: each must leave a plan of its own.
TEST(BatchReplacementTest, TwoRunsAtOnceInOneDirectoryEachLeaveAWholePlan) {
  constexpr int kPairs = 20;
  const testing_support::TempDir dir;
  // Both boards' area files lie in the run's directory, each board's FAREA.DAT in a folder.
  tools::LayOutBoard(tools::ParseBoardDescription(host_tests::HostileDueAreas(1500)), dir.path(),
                     {.farea_path = "big/FAREA.DAT"});
  tools::LayOutBoard(tools::ParseBoardDescription(kBoard), dir.path(),
                     {.farea_path = "small/FAREA.DAT"});
  const std::string big_plan = testing_support::IndexLines(1500);
  const std::string small_plan = testing_support::AreaCommands(1);
  // The small run starts a little later in each pair, so that it overlaps every part of the
  // large one: its start, its writing, its end.
  const auto started = std::chrono::steady_clock::now();
  run_tests::RunKormak(dir.path(), {"big"}, host_tests::kInUtc);
  const auto step = (std::chrono::steady_clock::now() - started) / kPairs;
  int big_last = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    ProcessResult big;
    ProcessResult small;
    std::thread first([&] { big = run_tests::RunKormak(dir.path(), {"big"}, host_tests::kInUtc); });
    std::thread second([&] {
      std::this_thread::sleep_for(step * pair);
      small = run_tests::RunKormak(dir.path(), {"small"}, host_tests::kInUtc);
    });
    first.join();
    second.join();
    EXPECT_EQ(big.status, 0);
    EXPECT_EQ(small.status, 0);
    const std::string batch = dir.Read("kormakx.bat");
    EXPECT_TRUE(batch == big_plan || batch == small_plan) << batch.size() << " bytes";
    if (batch == big_plan) ++big_last;
  }
  RecordProperty("pairs in which the larger run renamed last", big_last);
  EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

// A failure that is none of the run's own ends (memory or threads run out inside a service)
// must not put a partial plan in place: kormakx.bat stays as it was, as for a signal.
TEST(BatchReplacementTest, AnExceptionThatEndsTheRunKeepsTheOldPlanAndLeavesNoTemporaryFile) {
  const struct {
    const char* what;
    testing_support::DosCallKind kind;
    int call;
  } cases[] = {
      {"during the walk", testing_support::DosCallKind::kFindFirst, 3},
      {"writing the plan", testing_support::DosCallKind::kWrite, 1},
      {"opening FAREA.DAT", testing_support::DosCallKind::kOpen, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fault_tests::FaultRun run;
    run.LayOut(fault_tests::TypicalBoard());
    const testing_support::TempDir& dir = run.Board().Dir();
    dir.Write("kormakx.bat", "DUNVREL /F:9\r\n");
    run.Board().Dos().ThrowAtCall(c.kind, c.call);
    EXPECT_THROW(run.Run(), std::runtime_error);
    EXPECT_EQ(dir.Read("kormakx.bat"), "DUNVREL /F:9\r\n");
    EXPECT_EQ(host_tests::TemporaryFiles(dir.path()), std::vector<std::string>{});
  }
}

// A batch file that cannot be written whole is left empty: a partial plan would be run as if
// it were complete.
TEST(BatchReplacementTest, AFullDiskEndsWithErrorWritingAndAnEmptyBatchFile) {
  const testing_support::TempDir board;
  tools::LayOutBoard(tools::ParseBoardDescription(host_tests::HostileDueAreas(2000)), board.path());
  const testing_support::TempDir mount_point;
  const testing_support::TempDir results;
  const std::string script =
      "mount -t tmpfs -o size=32m tmpfs \"$1\" || exit 99\n"
      "cp -a \"$2\"/. \"$1\"/ && cd \"$1\" || exit 98\n"
      // Room for the first chunks of the batch file, not for all of it.
      "dd if=/dev/zero of=spare bs=4096 count=4 >/dev/null 2>&1\n"
      "dd if=/dev/zero of=fill bs=4096 >/dev/null 2>&1\n"
      "rm spare\n"
      "\"$4\" >\"$3/stdout\" 2>\"$3/stderr\" </dev/null\n"
      "echo $? >\"$3/status\"\n"
      "cp kormakx.bat \"$3/batch\" 2>/dev/null || echo missing >\"$3/batch\"\n"
      "ls -A >\"$3/listing\"\n";
  const int status = testing_support::RunTool(
      {"unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
       mount_point.path().string(), board.path().string(), results.path().string(), KORMAK_BINARY},
      {}, results.path() / "log");
  if (status == 0) {
    RecordProperty("full disk", "a 32 MiB tmpfs, filled but for 16 KiB");
    EXPECT_EQ(results.Read("status"), "1\n");
    EXPECT_NE(results.Read("stdout").find("Error Writing: kormakx.bat"), std::string::npos);
    EXPECT_EQ(results.Read("stderr"), "kormak: kormakx.bat: Disk full\n");
    const std::string batch = results.Read("batch");
    EXPECT_TRUE(batch.empty()) << "kormakx.bat holds " << batch.size() << " bytes";
    EXPECT_EQ(results.Read("listing").find(".kormakx"), std::string::npos);
    return;
  }
  // No tmpfs can be mounted here (not root, or no unshare): the same end by the fault seam.
  RecordProperty("full disk", "by the fault seam, no tmpfs could be mounted");
  fault_tests::FaultRun run;
  run.LayOut(tools::ParseBoardDescription(host_tests::HostileDueAreas(2000)));
  run.Board().Dos().FailCall(testing_support::DosCallKind::kWrite, 2,
                             dos::DosError{dos::DosFailure::kDiskFull});
  const fault_tests::RunOutcome got = run.Run();
  EXPECT_EQ(got.status, 1);
  EXPECT_TRUE(got.Shows("Error Writing: kormakx.bat"));
  EXPECT_EQ(got.batch, "");
}

}  // namespace
