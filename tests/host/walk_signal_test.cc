// A signal that ends the run during its walk over FAREA.DAT: the temporary batch file is
// removed, kormakx.bat stays as it was, and the process ends by that signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/host/host_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Whether a temporary batch file stands beside kormakx.bat.
bool TemporaryFileExists(const fs::path& dir) {
  return !host_tests::TemporaryFiles(dir).empty();
}

TEST(WalkSignalTest, AnEndingSignalDuringTheWalkRemovesTheTemporaryFileAndKeepsTheOldPlan) {
  // Millions of empty records, as holes of a sparse file: a walk long enough to be interrupted.
  constexpr off_t kRecords = 4'000'000;
  constexpr off_t kRecordSize = 1280;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    const testing_support::TempDir dir;
    const int farea = open((dir.path() / "FAREA.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(farea, 0);
    ASSERT_EQ(ftruncate(farea, kRecords * kRecordSize), 0);
    close(farea);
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

}  // namespace
