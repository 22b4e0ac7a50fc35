// Signals during the walk over FAREA.DAT: one that ends the run removes the temporary batch
// file, keeps kormakx.bat as it was and ends the process by that signal; a stopped run holds
// no other program back from FAREA.DAT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/run/board_run.h"
#include "tests/support/expected_batch.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;

using host_tests::kRecordSize;
using host_tests::WriteLongAreaFile;

// Whether a temporary batch file stands beside kormakx.bat.
bool TemporaryFileExists(const fs::path& dir) {
  return !host_tests::TemporaryFiles(dir).empty();
}

TEST(WalkSignalTest, AnEndingSignalDuringTheWalkRemovesTheTemporaryFileAndKeepsTheOldPlan) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    const testing_support::TempDir dir;
    WriteLongAreaFile(dir.path() / "FAREA.DAT");
    dir.Write("kormakx.bat", "DUNVREL /F:7\r\n");
    bool interrupted_mid_walk = false;
    const run_tests::ProcessResult result = run_tests::RunKormak(
        dir.path(), {}, host_tests::kInUtc, {.while_running = [&](int pid) {
          interrupted_mid_walk = testing_support::WaitUntil(
              [&] { return TemporaryFileExists(dir.path()); }, std::chrono::seconds(10));
          kill(pid, signal_number);
        }});
    ASSERT_TRUE(interrupted_mid_walk) << "no temporary batch file was seen";
    EXPECT_EQ(result.signal, signal_number);
    EXPECT_FALSE(TemporaryFileExists(dir.path()));
    EXPECT_EQ(dir.Read("kormakx.bat"), "DUNVREL /F:7\r\n");
  }
}

// A signal ignored when the run started stays ignored: the shell or nohup that ignored it
// relies on the run going on to its end.
TEST(WalkSignalTest, ASignalIgnoredAtTheStartDuringTheWalkLeavesTheRunToItsEnd) {
  const struct {
    const char* what;
    int signal_number;
    std::vector<std::string> runner;
  } cases[] = {
      {"nohup", SIGHUP, {"nohup"}},
      {"trap '' INT", SIGINT, {"sh", "-c", "trap '' INT; exec \"$@\"", "sh"}},
      {"trap '' TERM", SIGTERM, {"sh", "-c", "trap '' TERM; exec \"$@\"", "sh"}},
      {"trap '' QUIT", SIGQUIT, {"sh", "-c", "trap '' QUIT; exec \"$@\"", "sh"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::TempDir dir;
    tools::LayOutBoard(tools::ParseBoardDescription(run_tests::AreaLine("first", true) +
                                                    run_tests::AreaLine("second", true)),
                       dir.path());
    // Empty records after the two areas make the walk long enough to be signalled in.
    const fs::path farea = dir.path() / "FAREA.DAT";
    ASSERT_EQ(truncate(farea.c_str(), 200'000 * kRecordSize), 0);
    dir.Write("kormakx.bat", "DUNVREL /F:7\r\n");
    bool signalled_mid_walk = false;
    const run_tests::ProcessResult result = run_tests::RunKormak(
        dir.path(), {}, host_tests::kInUtc, {.runner = c.runner, .while_running = [&](int pid) {
                                               signalled_mid_walk = testing_support::WaitUntil(
                                                   [&] { return TemporaryFileExists(dir.path()); },
                                                   std::chrono::seconds(10));
                                               kill(pid, c.signal_number);
                                             }});
    ASSERT_TRUE(signalled_mid_walk) << "no temporary batch file was seen";
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::IndexLines(2));
  }
}

// Whether `pid` holds a file lease, as /proc/locks lists them.
bool HoldsLease(int pid) {
  std::ifstream locks("/proc/locks");
  std::string holder = " ";
  holder.append(std::to_string(pid)).append(" ");
  for (std::string line; std::getline(locks, line);) {
    if (line.find("LEASE") != std::string::npos && line.find(holder) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The state letter of /proc/<pid>/stat: T while stopped.
char ProcessState(int pid) {
  std::string path = "/proc/";
  path.append(std::to_string(pid)).append("/stat");
  std::ifstream stat(path);
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t after_name = text.rfind(") ");
  return after_name == std::string::npos || after_name + 2 >= text.size() ? '?'
                                                                          : text[after_name + 2];
}

TEST(WalkSignalTest, AStoppedRunHoldsNoOtherProgramBackFromCuttingTheAreaFile) {
  const testing_support::TempDir dir;
  const fs::path farea = dir.path() / "FAREA.DAT";
  WriteLongAreaFile(farea);
  {
    const int probe = open(farea.c_str(), O_RDONLY | O_CLOEXEC);
    const bool leases = fcntl(probe, F_SETLEASE, F_RDLCK) == 0;
    close(probe);
    if (!leases) GTEST_SKIP() << "no file leases on the filesystem of " << dir.path();
  }
  constexpr auto kPatience = std::chrono::seconds(10);
  bool leased = false;
  bool stopped = false;
  bool cut_while_stopped = false;
  const run_tests::ProcessResult result = run_tests::RunKormak(
      dir.path(), {}, host_tests::kInUtc,
      {.while_running =
           [&](int pid) {
             leased = testing_support::WaitUntil([&] { return HoldsLease(pid); }, kPatience);
             kill(pid, SIGTSTP);
             stopped =
                 testing_support::WaitUntil([&] { return ProcessState(pid) == 'T'; }, kPatience);
             // Another program cuts FAREA.DAT to ten records while the run is stopped.
             const pid_t cutter = fork();
             if (cutter == 0) _exit(truncate(farea.c_str(), 10 * kRecordSize) == 0 ? 0 : 1);
             int status = -1;
             cut_while_stopped = testing_support::WaitUntil(
                 [&] { return waitpid(cutter, &status, WNOHANG) == cutter; }, kPatience);
             kill(pid, SIGCONT);
             if (!cut_while_stopped) waitpid(cutter, &status, 0);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
           },
       .own_process_group = true});
  ASSERT_TRUE(leased) << "the run took no lease on FAREA.DAT";
  ASSERT_TRUE(stopped) << "SIGTSTP did not stop the run";
  EXPECT_TRUE(cut_while_stopped);
  // The run goes on after the cut: the records behind the new end are passed over.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(fs::file_size(farea), 10U * kRecordSize);
}

}  // namespace
