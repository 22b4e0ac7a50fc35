// kormak --explain: one tab-separated line for each area, telling where each of its paths led
// and why the area is or is not due, with no kormakx.bat created, emptied or touched; and the
// host path and drive that standard error names beside "Error Opening".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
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
  const auto files = run_tests::SnapshotFiles(board.path());
  const ProcessResult beside = RunAsOrdinaryUser(board.path(), arguments, environment);
  EXPECT_EQ(board.Read("kormakx.bat"), kOldPlan);
  EXPECT_EQ(fs::last_write_time(plan), written) << "kormakx.bat was touched";
  EXPECT_TRUE(run_tests::SnapshotFiles(board.path()) == files) << "the run changed a file";
  fs::remove(plan);
  const auto without_plan = run_tests::SnapshotFiles(board.path());
  const ProcessResult alone = RunAsOrdinaryUser(board.path(), arguments, environment);
  EXPECT_FALSE(fs::exists(plan)) << "kormakx.bat was created";
  EXPECT_TRUE(run_tests::SnapshotFiles(board.path()) == without_plan) << "the run left a file";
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

// A name with a tab, a line end and an escape byte, a path with a directory named by digits:
// each field stays one field on one line, every byte told apart, and no control byte reaches
// the reader raw. A drive's name with a control byte is no DOS name, so its file is not found.
TEST(ExplainRunTest, ControlBytesAreEscapedAndHighBytesShownAsTheirGlyphs) {
  const testing_support::ScopedTimeZone zone("UTC");
  const testing_support::TempDir board;
  tools::LayOutBoard(
      tools::ParseBoardDescription("Tab%09Line%0D%0AEsc%1B%7F %80%B0%E1 | C:\\001\\A%01.LST | "
                                   "2024-03-02 18:30:00 | C:\\001\\A.IDX | 2024-03-01 09:15:00"),
      board.path());
  fs::permissions(board.path(), fs::perms::all);
  const ProcessResult result =
      RunLeavingNoPlan(board, {"--explain"}, {"KORVEX_DRIVE_C=" + board.path().string(), "TZ=UTC"});
  const std::string host = board.path().string();
  EXPECT_EQ(result.output, Line({"1", "Tab\\011Line\\015\\012Esc\\033\\177 \u00c7\u2591\u00df",
                                 "C:\\134001\\A\\001.LST", "no such file", host + "/001/A\\001.LST",
                                 "00-00-80 00:00:00", "C:\\134001\\A.IDX", "found",
                                 host + "/001/A.IDX", "03-01-24 09:15:00", "up to date"}));
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
}

// Beside the DOS screen's "Error Opening", which stays as it is and ends with status 0,
// standard error names the host path tried and how the drive was set up.
TEST(ExplainRunTest, ErrorOpeningNamesTheHostPathTriedAndTheDrive) {
  const testing_support::TempDir board;
  board.MakeDir("BBS");
  const std::string host = board.path().string();
  // DOS's command tail takes the directory in capitals.
  std::string capitals = host;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string conf =
      board.Write("dosbox.conf", "[autoexec]\nmount c " + host + "\n").string();
  const struct {
    const char* what;
    std::string directory;
    std::vector<std::string> environment;
    std::string errors;
  } cases[] = {
      {"no such file, the drive from its variable",
       "C:\\BBS",
       {"KORVEX_DRIVE_C=" + host},
       "kormak: 'C:\\BBS\\FAREA.DAT': no such file: " + host + "/BBS/FAREA.DAT (C: is " + host +
           ", from KORVEX_DRIVE_C)\n"},
      {"no such file, the drive from the DOSBox configuration",
       "C:\\BBS",
       {"KORVEX_DOSBOX_CONF=" + conf},
       "kormak: 'C:\\BBS\\FAREA.DAT': no such file: " + host + "/BBS/FAREA.DAT (C: is " + host +
           ", from KORVEX_DOSBOX_CONF)\n"},
      {"no drive variable: C: is the host's root",
       "C:\\NOSUCH\\BBS   ",
       {},
       "kormak: 'C:\\NOSUCH\\BBS   \\FAREA.DAT': no such directory: /NOSUCH "
       "(C: is /; set KORVEX_DRIVE_C or KORVEX_DOSBOX_CONF)\n"},
      {"a drive nothing sets",
       "Q:\\BBS",
       {"KORVEX_DRIVE_C=" + host},
       "kormak: 'Q:\\BBS\\FAREA.DAT': no such drive "
       "(Q: is no drive; set KORVEX_DRIVE_Q or KORVEX_DOSBOX_CONF)\n"},
      {"a host path",
       host + "/BBS",
       {},
       "kormak: '" + capitals + "/BBS\\FAREA.DAT': no such file: " + host + "/BBS/FAREA.DAT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> environment = c.environment;
    environment.push_back("TZ=UTC");
    const ProcessResult result = run_tests::RunKormak(board.path(), {c.directory}, environment);
    EXPECT_NE(result.output.find("Error Opening: "), std::string::npos) << result.output;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(board.Read("kormakx.bat"), "");
    // --explain meets the same, and says the same.
    const ProcessResult explained =
        run_tests::RunKormak(board.path(), {"--explain", c.directory}, environment);
    EXPECT_EQ(explained.output, "");
    EXPECT_EQ(explained.errors, c.errors);
    EXPECT_EQ(explained.status, 0);
  }
}

// A FAREA.DAT that is there but may not be read is a host fault: named on standard error by
// its host path, and the run ends with status 1.
TEST(ExplainRunTest, AnAreaFileThatMayNotBeReadIsAHostFault) {
  if (geteuid() == 0) KORMAK_REQUIRE_TOOL("setpriv");
  const testing_support::TempDir board;
  tools::LayOutBoard(tools::ParseBoardDescription(
                         "Due | DUE.LST | 2024-03-02 18:30:00 | DUE.IDX | 2024-03-01 09:15:00"),
                     board.path());
  fs::permissions(board.path(), fs::perms::all);
  fs::permissions(board.path() / "FAREA.DAT", fs::perms::none);
  for (const bool explain : {false, true}) {
    SCOPED_TRACE(explain ? "--explain" : "a run");
    std::vector<std::string> arguments = {"C:\\"};
    if (explain) arguments.insert(arguments.begin(), "--explain");
    const ProcessResult result = RunAsOrdinaryUser(
        board.path(), arguments, {"KORVEX_DRIVE_C=" + board.path().string(), "TZ=UTC"});
    EXPECT_EQ(result.errors,
              "kormak: " + board.path().string() + "/FAREA.DAT: Permission denied\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.find("Error Opening: C:\\FAREA.DAT") != std::string::npos, !explain)
        << result.output;
  }
}

}  // namespace
