// kormak --explain: one tab-separated line for each area, telling where each of its paths led
// and why the area is or is not due, with no kormakx.bat created, emptied or touched; and the
// host path and drive that standard error names beside "Error Opening".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/run/kormak_process.h"
#include "tests/support/required_tool.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;
using run_tests::ProcessResult;

constexpr std::string_view kOldPlan = "DUNVREL /F:9\r\n";

// The fields of one line, joined by tabs.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty()) line += '\t';
    line += field;
  }
  return line + "\n";
}

// Permissions apply to the run: as root it drops to nobody, who may read the board but not
// search a directory only its owner may.
ProcessResult RunAsOrdinaryUser(const fs::path& directory,
                                const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment) {
  if (geteuid() != 0) return run_tests::RunKormak(directory, arguments, environment);
  return run_tests::RunKormak(directory, arguments, environment,
                              {.runner = run_tests::kAsNobody, .as_other_user = true});
}

// Runs `arguments` on the board twice: once beside an earlier plan, which must keep its bytes
// and time, and once with none, which must not appear.
ProcessResult RunLeavingNoPlan(const testing_support::TempDir& board,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) {
  const fs::path plan = board.Write("kormakx.bat", kOldPlan);
  testing_support::SetModificationTime(plan, testing_support::LocalTime(1995, 6, 1, 12, 0, 0));
  fs::permissions(plan, fs::perms::all);
  const fs::file_time_type written = fs::last_write_time(plan);
  const ProcessResult beside = RunAsOrdinaryUser(board.path(), arguments, environment);
  EXPECT_EQ(board.Read("kormakx.bat"), kOldPlan);
  EXPECT_EQ(fs::last_write_time(plan), written) << "kormakx.bat was touched";
  fs::remove(plan);
  const ProcessResult alone = RunAsOrdinaryUser(board.path(), arguments, environment);
  EXPECT_FALSE(fs::exists(plan)) << "kormakx.bat was created";
  EXPECT_EQ(alone.output, beside.output);
  EXPECT_EQ(alone.errors, beside.errors);
  EXPECT_EQ(alone.status, beside.status);
  return beside;
}

TEST(ExplainRunTest, EachKindOfOutcomeHasItsLineAndNoPlanIsWritten) {
  if (geteuid() == 0) KORMAK_REQUIRE_TOOL("setpriv");
  const testing_support::ScopedTimeZone zone("UTC");
  const struct {
    const char* what;
    std::string area;               // the board's one area
    std::string extra;              // a host file made beside it at 2024-01-05 07:00:00, when given
    std::vector<std::string> line;  // its fields, "@" standing for the board's host path
    int status;
    std::string errors;
  } cases[] = {
      {"due",
       "Due | C:\\FILES\\DUE.LST | 2024-03-02 18:30:00 | C:\\FILES\\DUE.IDX | 2024-03-01 09:15:00",
       "",
       {"1", "Due", "C:\\FILES\\DUE.LST", "found", "@/FILES/DUE.LST", "03-02-24 18:30:00",
        "C:\\FILES\\DUE.IDX", "found", "@/FILES/DUE.IDX", "03-01-24 09:15:00", "due"},
       0,
       ""},
      {"up to date, a name found in another case",
       "Kept | C:\\FILES\\OK.LST | missing | C:\\FILES\\OK.IDX | 2024-01-05 08:00:00",
       "FILES/ok.lst",
       {"1", "Kept", "C:\\FILES\\OK.LST", "found", "@/FILES/ok.lst", "01-05-24 07:00:00",
        "C:\\FILES\\OK.IDX", "found", "@/FILES/OK.IDX", "01-05-24 08:00:00", "up to date"},
       0,
       ""},
      {"passed over for a one-character index path",
       "Bare | C:\\FILES\\BARE.LST | 2024-03-02 18:30:00 | X | missing",
       "",
       {"1", "Bare", "C:\\FILES\\BARE.LST", "", "", "", "X", "", "", "", "passed over"},
       0,
       ""},
      {"no such drive",
       "Off | Q:\\FILES\\A.LST | missing | Q:\\FILES\\A.IDX | missing",
       "",
       {"1", "Off", "Q:\\FILES\\A.LST", "no such drive", "", "00-00-80 00:00:00",
        "Q:\\FILES\\A.IDX", "no such drive", "", "00-00-80 00:00:00", "up to date"},
       0,
       ""},
      {"no such directory, then no such file",
       "Gone | C:\\NODIR\\SUB\\A.LST | missing | C:\\FILES\\A.IDX | missing",
       "FILES/OTHER.LST",
       {"1", "Gone", "C:\\NODIR\\SUB\\A.LST", "no such directory", "@/NODIR", "00-00-80 00:00:00",
        "C:\\FILES\\A.IDX", "no such file", "@/FILES/A.IDX", "00-00-80 00:00:00", "up to date"},
       0,
       ""},
      {"a host fault: a directory that may not be searched",
       "Locked | C:\\LOCKED\\A.LST | 2024-03-02 18:30:00 | C:\\FILES\\A.IDX | 2024-03-01 09:15:00",
       "",
       {"1", "Locked", "C:\\LOCKED\\A.LST", "host fault: Permission denied", "@/LOCKED/A.LST",
        "00-00-80 00:00:00", "C:\\FILES\\A.IDX", "found", "@/FILES/A.IDX", "03-01-24 09:15:00",
        "up to date"},
       1,
       "kormak: @/LOCKED/A.LST: Permission denied\nkormak: @/LOCKED: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::TempDir board;
    tools::LayOutBoard(tools::ParseBoardDescription(c.area), board.path());
    if (!c.extra.empty()) {
      testing_support::SetModificationTime(board.Write(c.extra, "FILE1.ZIP\r\n"),
                                           testing_support::LocalTime(2024, 1, 5, 7, 0, 0));
    }
    fs::permissions(board.path(), fs::perms::all);
    const bool locked = fs::exists(board.path() / "LOCKED");
    if (locked) {
      fs::permissions(board.path() / "LOCKED", fs::perms::owner_read | fs::perms::owner_write);
    }
    const ProcessResult result = RunLeavingNoPlan(
        board, {"--explain"}, {"KORVEX_DRIVE_C=" + board.path().string(), "TZ=UTC"});
    if (locked) fs::permissions(board.path() / "LOCKED", fs::perms::owner_all);
    const auto at_board = [&board](std::string text) {
      for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, board.path().string());
      }
      return text;
    };
    std::vector<std::string> line;
    for (const std::string& field : c.line) line.push_back(at_board(field));
    EXPECT_EQ(result.output, Line(line));
    EXPECT_EQ(result.errors, at_board(c.errors));
    EXPECT_EQ(result.status, c.status);
  }
}

}  // namespace
