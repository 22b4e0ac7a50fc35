// The temporary batch file's name cannot be foreseen, so names planted beside kormakx.bat do
// not stop a run; a temporary file left by a process that is gone (SIGKILL) is removed by the
// next run, and nothing else is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/support/expected_batch.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;

using host_tests::kOldPlan;

TEST(BatchTemporaryNameTest, OneHundredPlantedNamesDoNotStopTheRunNorAreFollowed) {
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(host_tests::kOneDueArea), dir.path());
  dir.Write("kormakx.bat", kOldPlan);
  const fs::path victim = dir.Write("victim.txt", "keep me\r\n");
  // The shell plants the names its own process number gives, then becomes kormak with it:
  // files and links at every name a counter would take.
  const std::string planter =
      "i=0; while [ $i -lt 100 ]; do\n"
      "  if [ $((i % 2)) = 0 ]; then ln -s victim.txt .kormakx.bat.$$.$i;\n"
      "  else : >.kormakx.bat.$$.$i; fi; i=$((i + 1))\n"
      "done; exec \"$1\"\n";
  const run_tests::ProcessResult result = run_tests::RunKormak(
      dir.path(), {}, {"TZ=UTC", "PATH=/usr/bin:/bin"}, {.runner = {"sh", "-c", planter, "sh"}});
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
  EXPECT_EQ(dir.Read("victim.txt"), "keep me\r\n");
  // The planted names are none of the run's own: they stay.
  EXPECT_EQ(host_tests::TemporaryFiles(dir.path()).size(), 100U);
}

// A process number that belonged to a process now gone.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(BatchTemporaryNameTest, AFileLeftBySigkillIsRemovedByTheNextRun) {
  constexpr int kRuns = 20;
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(host_tests::kOneDueArea), dir.path());
  dir.MakeDir("long");
  host_tests::WriteLongAreaFile(dir.path() / "long" / "FAREA.DAT");
  int left = 0;
  int removed = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    dir.Write("kormakx.bat", kOldPlan);
    bool seen = false;
    const run_tests::ProcessResult killed = run_tests::RunKormak(
        dir.path(), {"long"}, host_tests::kInUtc, {.while_running = [&](int pid) {
          seen = testing_support::WaitUntil(
              [&] { return !host_tests::TemporaryFiles(dir.path()).empty(); },
              std::chrono::seconds(10));
          kill(pid, SIGKILL);
        }});
    ASSERT_TRUE(seen) << "no temporary batch file was seen";
    ASSERT_EQ(killed.signal, SIGKILL);
    EXPECT_EQ(dir.Read("kormakx.bat"), kOldPlan);
    if (host_tests::TemporaryFiles(dir.path()).size() == 1) ++left;
    const run_tests::ProcessResult next = run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc);
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
    if (host_tests::TemporaryFiles(dir.path()).empty()) ++removed;
  }
  EXPECT_EQ(left, kRuns);
  EXPECT_EQ(removed, kRuns);
  RecordProperty("temporary files left by SIGKILL and removed by the next run", removed);
}

// Only a regular file at a name of exactly the temporary form, of a process that is gone, is
// stale; every near miss, link and live process's file stays.
TEST(BatchTemporaryNameTest, OnlyARegularFileOfExactlyTheFormOfAnEndedProcessIsRemoved) {
  const std::string gone = std::to_string(EndedProcess());
  const std::string live = std::to_string(getpid());
  const std::string digits = "0123456789abcdef";
  const testing_support::TempDir dir;
  tools::LayOutBoard(tools::ParseBoardDescription(host_tests::kOneDueArea), dir.path());
  const fs::path victim = dir.Write("victim.txt", "keep me\r\n");
  const std::string stale = ".kormakx.bat." + gone + "." + digits;
  dir.Write(stale, "half a plan");
  const struct {
    const char* what;
    std::string name;
  } kept[] = {
      {"a live process's", ".kormakx.bat." + live + "." + digits},
      {"a leading zero", ".kormakx.bat.0" + gone + "." + digits},
      {"a sign", ".kormakx.bat.+" + gone + "." + digits},
      {"fifteen digits", ".kormakx.bat." + gone + "." + digits.substr(1)},
      {"seventeen digits", ".kormakx.bat." + gone + "." + digits + "0"},
      {"capital digits", ".kormakx.bat." + gone + ".0123456789ABCDEF"},
      {"a counter", ".kormakx.bat." + gone + ".0"},
      {"a suffix", ".kormakx.bat." + gone + "." + digits + ".x"},
      {"another file's", ".other.bat." + gone + "." + digits},
      {"a number no process has", ".kormakx.bat.99999999999." + digits},
  };
  for (const auto& k : kept) dir.Write(k.name, k.what);
  const std::string link = ".kormakx.bat." + gone + ".fedcba9876543210";
  fs::create_symlink("victim.txt", dir.path() / link);
  const std::string directory = ".kormakx.bat." + gone + ".00000000000000ff";
  dir.MakeDir(directory);

  const run_tests::ProcessResult result = run_tests::RunKormak(dir.path(), {}, host_tests::kInUtc);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
  EXPECT_FALSE(dir.Exists(stale)) << "the stale file stayed";
  for (const auto& k : kept) EXPECT_EQ(dir.Read(k.name), k.what) << k.name;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / link)));
  EXPECT_EQ(dir.Read("victim.txt"), "keep me\r\n");
  EXPECT_TRUE(fs::is_directory(dir.path() / directory));
}

}  // namespace
