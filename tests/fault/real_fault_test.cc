// Faults of the real file system, as root meets them too: a batch file on a full device,
// FAREA.DAT that is no regular file, FAREA.DAT cut short during the walk, and area files and
// directories that go away between two lookups.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/fault/fault_run.h"

namespace {

namespace fs = std::filesystem;

using fault_tests::FaultRun;
using fault_tests::RunOutcome;
using testing_support::DosCallKind;

// Long enough for any run of these boards, short enough that a hang fails the test quickly.
constexpr std::chrono::seconds kRunLimit{10};
constexpr size_t kRecordSize = 1280;

const std::string kOpeningFailed =
    "Error Opening: " + std::string(fault_tests::kTypicalAreaFileName);

std::vector<tools::BoardArea> DueBoard(int areas) {
  std::string description;
  for (int area = 1; area <= areas; ++area) {
    description += run_tests::AreaLine("AREA" + std::to_string(area), true);
  }
  return tools::ParseBoardDescription(description);
}

TEST(RealFaultTest, ABatchFileThatCannotBeCreatedEndsWithTheUntrappedReport) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
  } cases[] = {
      {"a FIFO without a reader",
       [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, "Device unavailable"},
      {"a directory", [](const fs::path& at) { fs::create_directory(at); },
       "Path/File access error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaultRun run;
    run.LayOut(fault_tests::TypicalBoard());
    c.make(run.Board().Dir().path() / "kormakx.bat");
    const std::optional<RunOutcome> got = run.RunWithin(kRunLimit);
    ASSERT_TRUE(got.has_value()) << "the run did not end";
    EXPECT_EQ(got->status, 255);
    EXPECT_TRUE(got->Shows(fault_tests::UntrappedReport(c.message)));
    EXPECT_TRUE(got->files_kept);
    EXPECT_FALSE(fs::exists(run.Board().Dir().path() / "missing"));
  }
}

TEST(RealFaultTest, AnAreaFileThatIsNoRegularFileFailsToOpenWithoutHanging) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a directory", [](const fs::path& at) { fs::create_directory(at); }},
      {"a FIFO without a writer",
       [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
      {"a link to /dev/null", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }},
      {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("nowhere/FAREA.DAT", at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaultRun run;
    run.LayOut(fault_tests::TypicalBoard(), "elsewhere/FAREA.DAT");
    run.Board().Dir().MakeDir("board");
    c.make(run.Board().Dir().path() / fault_tests::kTypicalAreaFile);
    const std::optional<RunOutcome> got = run.RunWithin(kRunLimit);
    ASSERT_TRUE(got.has_value()) << "the run did not end";
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->Shows(kOpeningFailed));
    EXPECT_EQ(got->batch, "");
    EXPECT_TRUE(got->files_kept);
  }
}

TEST(RealFaultTest, RecordsPastTheEndOfAnAreaFileCutShortDuringTheWalkArePassedOver) {
  constexpr int kAreas = 5;
  const struct {
    DosCallKind after;  // the call after which the file is cut
    int k;
    size_t kept_bytes;
    int examined;  // the records the run still examines
  } cases[] = {
      // The length is asked before every record, so a cut between two records passes over
      // those behind the new end; one whose check passed before the cut is examined, from
      // what was read ahead, as if it had been read just before.
      {DosCallKind::kRead, 1, 3 * kRecordSize, 3},
      {DosCallKind::kLength, 1, 2 * kRecordSize, 2},
      {DosCallKind::kLength, 3, 2 * kRecordSize + 700, 2},
      {DosCallKind::kLength, 5, kRecordSize, 4},
      // Cut between the first record's length and its read: the read comes up empty or short.
      {DosCallKind::kLength, 2, 0, 0},
      {DosCallKind::kLength, 2, 2 * kRecordSize + 100, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cut to " + std::to_string(c.kept_bytes) + " bytes after call " +
                 std::to_string(c.k));
    FaultRun expected_run;
    const std::vector<tools::BoardArea> board = DueBoard(kAreas);
    expected_run.LayOut({board.begin(), board.begin() + c.examined});
    const RunOutcome expected = expected_run.Run();

    FaultRun run;
    run.LayOut(board);
    const fs::path area_file = run.Board().Dir().path() / fault_tests::kTypicalAreaFile;
    run.Board().Dos().AfterCall(c.after, c.k, [&] { fs::resize_file(area_file, c.kept_bytes); });
    const RunOutcome got = run.Run();
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.rows, expected.rows);
    EXPECT_EQ(got.batch, expected.batch);
    EXPECT_EQ(fs::file_size(area_file), c.kept_bytes);
  }
}

// The host path below the board of a file the board names as C:\dir\name.
std::string HostPath(const std::string& dos_path) {
  std::string host = dos_path.substr(3);
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}

TEST(RealFaultTest, FilesAndDirectoriesRemovedBetweenTwoLookupsReadAsMissing) {
  const struct {
    int after_lookup;
    std::vector<std::string> removed;  // below the board
  } cases[] = {
      {1, {"FILES/THREE.LST"}},
      {3, {"FILES/TWO.IDX", "FILES/SEVEN.LST"}},
      {2, {"FILES"}},
      {6, {"AREAS"}},
      {9, {"AREAS/SIX"}},
      {11, {"FILES/SEVEN.IDX"}},
      // FAREA.DAT's own directory: the open file is still read to its end.
      {4, {"board"}},
  };
  const std::vector<tools::BoardArea> board = fault_tests::TypicalBoard();
  const std::vector<fault_tests::LookedUpFile> looked_up = fault_tests::LookedUpFiles(board);
  for (const auto& c : cases) {
    SCOPED_TRACE("removed after lookup " + std::to_string(c.after_lookup) + ": " + c.removed[0]);
    // The same board, in which the files looked up after the removal never existed.
    std::vector<tools::BoardArea> expected_board = board;
    for (size_t lookup = static_cast<size_t>(c.after_lookup); lookup < looked_up.size(); ++lookup) {
      tools::BoardArea& area = expected_board[looked_up[lookup].area];
      tools::BoardFile& file = looked_up[lookup].list ? area.list : area.index;
      const std::string host = HostPath(file.path);
      for (const std::string& removed : c.removed) {
        if (host == removed || host.starts_with(removed + "/")) file.time.reset();
      }
    }
    FaultRun expected_run;
    expected_run.LayOut(expected_board);
    const RunOutcome expected = expected_run.Run();

    FaultRun run;
    run.LayOut(board);
    run.Board().Dos().AfterCall(DosCallKind::kFindFirst, c.after_lookup, [&] {
      for (const std::string& removed : c.removed) {
        std::error_code ignored;
        fs::remove_all(run.Board().Dir().path() / removed, ignored);
      }
    });
    const RunOutcome got = run.Run();
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.rows, expected.rows);
    EXPECT_EQ(got.batch, expected.batch);
  }
}

}  // namespace
