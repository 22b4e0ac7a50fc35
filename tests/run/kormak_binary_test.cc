#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/usage_text.h"
#include "tests/run/kormak_process.h"
#include "tests/support/expected_batch.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"
#include "tools/farea_record_builder.h"

namespace {

using run_tests::ProcessResult;
using testing_support::AreaCommands;
using testing_support::UpToDateBatch;

const std::string kNewLine = "\r\n";
const std::string kBlankRow(79, ' ');
const std::string kHeader =
    "Korvex v1.1\r\nRe-index planner for file areas\r\n\r\n"
    "File Areas Needing Re-Indexing" +
    std::string(12, ' ') + "List File Stamp" + std::string(5, ' ') + "Index File Stamp\r\n" +
    std::string(39, '-') + "  " + std::string(17, '-') + "    " + std::string(17, '-') + "\r\n";

// An area row as printed: the name from column 1, the list stamp from 42, the index stamp
// from 63.
std::string Row(std::string name, const std::string& list, const std::string& index) {
  name.resize(41, ' ');
  return name + list + "    " + index;
}

std::string BlankRows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += kNewLine + kBlankRow;
  return rows;
}

std::string CountLine(int count) {
  return kNewLine + "Number of Index Areas to Revise: " + std::to_string(count) + " " + kNewLine;
}

// A board in a temporary directory, run with the built binary; every run must leave
// FAREA.DAT and the area files as they were, bytes and times.
class KormakBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { time_zone_.emplace(zone_); }

  void LayOut(std::string_view description, const tools::BoardOptions& options = {}) {
    tools::LayOutBoard(tools::ParseBoardDescription(description), board_.path(), options);
  }

  // The board is C: unless `environment` gives other drives; the run is made in `directory`
  // (a directory of the board), its own directory unless given.
  ProcessResult Run(const std::vector<std::string>& arguments,
                    std::vector<std::string> environment = {}, const std::string& directory = {}) {
    const std::string batch = (std::filesystem::path(directory) / "kormakx.bat").string();
    auto before = run_tests::SnapshotFiles(board_.path());
    before.erase(batch);
    if (environment.empty()) environment = {"KORVEX_DRIVE_C=" + board_.path().string()};
    environment.push_back("TZ=" + zone_);
    ProcessResult result = run_tests::RunKormak(board_.path() / directory, arguments, environment);
    auto after = run_tests::SnapshotFiles(board_.path());
    after.erase(batch);
    EXPECT_TRUE(before == after) << "the run changed a file of the board";
    return result;
  }

  std::string Batch() const { return board_.Read("kormakx.bat"); }

  std::string zone_ = "UTC";
  std::optional<testing_support::ScopedTimeZone> time_zone_;
  testing_support::TempDir board_;
};

// Three areas of which only the second is due; the third has equal stamps.
constexpr std::string_view kTypicalBoard = R"(
Games     | files\games.lst | 1995-06-08 10:00:00 | files\games.idx | 1995-06-09 14:05:42
Utilities | files\utils.lst | 1995-06-09 14:05:42 | files\utils.idx | 1995-06-08 10:00:00
Graphics  | files\gfx.lst   | 1996-01-01 08:00:00 | files\gfx.idx   | 1996-01-01 08:00:00
)";
const std::string kTypicalStream =
    kHeader + Row("Games", "06-08-95 10:00:00", "06-09-95 14:05:42") + kNewLine + kBlankRow +
    kNewLine + Row("Utilities", "06-09-95 14:05:42", "06-08-95 10:00:00") + kNewLine +
    Row("Graphics", "01-01-96 08:00:00", "01-01-96 08:00:00") + kNewLine + kBlankRow +
    BlankRows(1) + BlankRows(15) + CountLine(1);

TEST_F(KormakBinaryTest, TypicalRunWithAndWithoutTheConvertSwitch) {
  LayOut(kTypicalBoard, {.farea_path = "areas/FAREA.DAT"});
  const struct {
    std::vector<std::string> arguments;
    std::string batch;
  } cases[] = {
      {{"areas"}, AreaCommands(2)},
      {{"areas", "/A"}, AreaCommands(2, true)},
      {{"AREAS", "/a"}, AreaCommands(2, true)},
  };
  for (const auto& c : cases) {
    // An earlier, longer script is always replaced.
    board_.Write("kormakx.bat", std::string(300, 'x'));
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, kTypicalStream);
    EXPECT_EQ(Batch(), c.batch);
  }
}

TEST_F(KormakBinaryTest, CommandTailsNameTheDirectoryAroundTheSwitch) {
  LayOut(R"(
Games     | C:\FILES\GAMES.LST | 1995-06-08 10:00:00 | C:\FILES\GAMES.IDX | 1995-06-09 14:05:42
Utilities | C:\FILES\UTILS.LST | 1995-06-09 14:05:42 | C:\FILES\UTILS.IDX | 1995-06-08 10:00:00
Graphics  | C:\FILES\GFX.LST   | 1996-01-01 08:00:00 | C:\FILES\GFX.IDX   | 1996-01-01 08:00:00
)",
         {.farea_path = "areas/FAREA.DAT"});
  const ProcessResult result = Run({"c:\\areas", "/a"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kTypicalStream);
  EXPECT_EQ(Batch(), AreaCommands(2, true));

  // Only the first switch is taken out; the second stays in the name that is tried.
  const ProcessResult twice = Run({"/A/A"});
  EXPECT_EQ(twice.status, 0);
  EXPECT_EQ(twice.output, kHeader + kNewLine + "Error Opening:   /A\\FAREA.DAT" + kNewLine);
  EXPECT_EQ(Batch(), "");
}

// What FAREA.DAT holds decides the screen and the script: no whole record, no area due, or a
// piece after the last whole record, which is never taken for a record.
TEST_F(KormakBinaryTest, OnlyWholeRecordsAreExaminedAndNothingDueWritesTheEchoLine) {
  const std::string no_area = kHeader + kBlankRow + BlankRows(16);
  const struct {
    std::string name;
    std::string description;  // the board laid out, when there is one
    std::string farea;        // else the bytes of FAREA.DAT
    size_t trailing_bytes;
    uintmax_t size;  // of FAREA.DAT
    std::string output;
    std::string batch;
  } cases[] = {
      {"empty", "", "", 0, 0, no_area, UpToDateBatch()},
      {"shorter than a record", "", std::string(1279, '#'), 0, 1279, no_area, UpToDateBatch()},
      {"no area due",
       R"(
Games     | games.lst | 1995-06-08 10:00:00 | games.idx | 1995-06-09 14:05:42
Utilities | utils.lst | 1995-06-08 10:00:00 | utils.idx | 1995-06-08 10:00:00
)",
       "", 0, 2 * 1280,
       kHeader + Row("Games", "06-08-95 10:00:00", "06-09-95 14:05:42") + kNewLine + kBlankRow +
           kNewLine + Row("Utilities", "06-08-95 10:00:00", "06-08-95 10:00:00") + kNewLine +
           kBlankRow + BlankRows(1) + BlankRows(16),
       UpToDateBatch()},
      {"a piece after the last whole record", std::string(kTypicalBoard), "", 100, 3 * 1280 + 100,
       kTypicalStream, AreaCommands(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.description.empty()) {
      board_.Write("FAREA.DAT", c.farea);
    } else {
      LayOut(c.description, {.trailing_bytes = c.trailing_bytes});
    }
    ASSERT_EQ(std::filesystem::file_size(board_.path() / "FAREA.DAT"), c.size);
    const ProcessResult result = Run({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(Batch(), c.batch);
  }
}

TEST_F(KormakBinaryTest, WritesAreasThreeAndTwelveByTheirNumbers) {
  std::string description;
  std::string expected = kHeader;
  for (int area = 1; area <= 12; ++area) {
    const std::string name = "Area" + std::to_string(area);
    const bool due = area == 3 || area == 12;
    description += name + " | a" + std::to_string(area) + ".lst | " +
                   (due ? "2003-03-03 15:00:00" : "2003-03-03 09:00:00") + " | a" +
                   std::to_string(area) + ".idx | 2003-03-03 12:00:00\n";
    if (area > 1) expected += kNewLine;
    expected += Row(name, due ? "03-03-03 15:00:00" : "03-03-03 09:00:00", "03-03-03 12:00:00");
    if (!due) expected += kNewLine + kBlankRow;
  }
  expected += BlankRows(14) + CountLine(2);
  LayOut(description, {.farea_path = "areas/FAREA.DAT"});
  const struct {
    std::vector<std::string> arguments;
    std::string batch;
  } cases[] = {
      {{"areas"}, AreaCommands(3) + AreaCommands(12)},
      {{"areas", "/A"}, AreaCommands(3, true) + AreaCommands(12, true)},
  };
  for (const auto& c : cases) {
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(Batch(), c.batch);
  }
}

// One area for each way two stamps compare, in local time of more than one zone.
constexpr std::string_view kStampBoard = R"(
Equal         | eq.lst   | 1995-06-09 14:05:42 | eq.idx   | 1995-06-09 14:05:42
DateBeatsTime | date.lst | 1995-06-10 08:00:00 | date.idx | 1995-06-09 23:00:00
Afternoon     | pm.lst   | 1995-06-09 13:00:00 | pm.idx   | 1995-06-09 11:00:00
Year2000      | y2k.lst  | 2000-01-02 10:00:00 | y2k.idx  | 1999-12-31 10:00:00
NoList        | gone.lst | missing             | nol.idx  | 1995-06-09 14:05:42
NoIndex       | noi.lst  | 1995-06-09 14:05:42 | gone.idx | missing
OneChar       | one.lst  | 1995-06-09 14:05:42 | X        | missing
EmptyIndex    | empt.lst | 1995-06-09 14:05:42 |          | missing
TwoSeconds    | two.lst  | 1995-06-09 14:05:44 | two.idx  | 1995-06-09 14:05:42
ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcde | long.lst | 1995-06-09 14:05:42 | long.idx | 1995-06-08 10:00:00
OddSecond     | odd.lst  | 1995-06-09 14:05:43 | odd.idx  | 1995-06-09 14:05:42
)";

class KormakTimeZoneTest : public KormakBinaryTest,
                           public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    zone_ = GetParam();
    KormakBinaryTest::SetUp();
  }
};

TEST_P(KormakTimeZoneTest, ComparesStampsByDateThenTimeWithFourDigitYears) {
  const std::string expected =
      kHeader + Row("Equal", "06-09-95 14:05:42", "06-09-95 14:05:42") + kNewLine + kBlankRow +
      kNewLine + Row("DateBeatsTime", "06-10-95 08:00:00", "06-09-95 23:00:00") + kNewLine +
      Row("Afternoon", "06-09-95 13:00:00", "06-09-95 11:00:00") + kNewLine +
      Row("Year2000", "01-02-00 10:00:00", "12-31-99 10:00:00") + kNewLine +
      Row("NoList", "00-00-80 00:00:00", "06-09-95 14:05:42") + kNewLine + kBlankRow + kNewLine +
      Row("NoIndex", "06-09-95 14:05:42", "00-00-80 00:00:00") + kNewLine +
      Row("EmptyIndex", "06-09-95 14:05:42", "00-00-80 00:00:00") + kNewLine +
      Row("TwoSeconds", "06-09-95 14:05:44", "06-09-95 14:05:42") + kNewLine +
      Row("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "06-09-95 14:05:42", "06-08-95 10:00:00") +
      kNewLine + Row("OddSecond", "06-09-95 14:05:42", "06-09-95 14:05:42") + kNewLine + kBlankRow +
      BlankRows(1) + BlankRows(9) + CountLine(7);
  LayOut(kStampBoard);
  const ProcessResult result = Run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(Batch(),
            "DUNVREL /F:2\r\nDUNVREL /F:3\r\nDUNVREL /F:4\r\nDUNVREL /F:6\r\nDUNVREL /F:8\r\n"
            "DUNVREL /F:9\r\nDUNVREL /F:10\r\n");
}

// A zone with summer time and one with a half-hour offset, besides UTC.
INSTANTIATE_TEST_SUITE_P(Zones, KormakTimeZoneTest,
                         ::testing::Values("UTC", "Europe/Berlin", "Australia/Adelaide"));

TEST_F(KormakBinaryTest, AMissingAreaFileLeavesTheScriptEmpty) {
  const struct {
    std::vector<std::string> arguments;
    std::string tried;
  } cases[] = {
      {{}, "FAREA.DAT"},
      {{"c:\\areas", "/a"}, "C:\\AREAS   \\FAREA.DAT"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, kHeader + kNewLine + "Error Opening: " + c.tried + kNewLine);
    EXPECT_TRUE(board_.Exists("kormakx.bat"));
    EXPECT_EQ(Batch(), "");
    EXPECT_FALSE(board_.Exists("FAREA.DAT"));
  }
}

TEST_F(KormakBinaryTest, AScriptThatCannotBeCreatedEndsWithTheUntrappedReport) {
  LayOut(kTypicalBoard);
  board_.MakeDir("kormakx.bat");
  const ProcessResult result = Run({});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output,
            "\r\nPath/File access error in line 0 of module KORMAK   at address 0000:0000\r\n");
  EXPECT_EQ(result.errors, "kormak: kormakx.bat: Path/File access error\n");
}

// The batch file is a new file renamed over the name: a link of that name is replaced, its
// target (here a full device) never written.
TEST_F(KormakBinaryTest, ALinkNamedLikeTheBatchFileIsReplacedNotWrittenThrough) {
  LayOut(kTypicalBoard);
  std::filesystem::create_symlink("/dev/full", board_.path() / "kormakx.bat");
  const ProcessResult result = Run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kTypicalStream);
  EXPECT_TRUE(std::filesystem::is_regular_file(
      std::filesystem::symlink_status(board_.path() / "kormakx.bat")));
  EXPECT_EQ(board_.Read("kormakx.bat"), AreaCommands(2));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A board as DOSBox mounts it: host names in lower case, C: given by the emulator's
// configuration. Every way a sysop names the board's directory in DOSBox names it here too,
// with blanks where the switch was; C: alone is the drive's root, which holds a copy.
TEST_F(KormakBinaryTest, ADosboxTreeRunsAsWithItsDriveVariableForEveryWayOfNamingTheBoard) {
  LayOut(R"(
Games     | C:\BBS\FILES\GAMES.LST | 1995-06-08 10:00:00 | C:\BBS\FILES\GAMES.IDX | 1995-06-09 14:05:42
Utilities | C:\BBS\FILES\UTILS.LST | 1995-06-09 14:05:42 | C:\BBS\FILES\UTILS.IDX | 1995-06-08 10:00:00
Graphics  | C:\BBS\FILES\GFX.LST   | 1996-01-01 08:00:00 | C:\BBS\FILES\GFX.IDX   | 1996-01-01 08:00:00
)",
         {.farea_path = "BBS/FAREA.DAT"});
  std::filesystem::rename(board_.path() / "BBS/FILES", board_.path() / "BBS/files");
  std::filesystem::rename(board_.path() / "BBS", board_.path() / "bbs");
  std::filesystem::copy_file(board_.path() / "bbs/FAREA.DAT", board_.path() / "farea.dat");
  const std::string configuration =
      board_
          .Write("dosbox.conf", "[autoexec]\n@echo off\nmount c " + board_.path().string() +
                                    " -label BBS\nc:\ncd \\bbs\n")
          .string();
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {".", "/A"}, {"C:", "/A"}, {"C:\\BBS\\", "/A"}, {"C:\\BBS", "/A"}}) {
    SCOPED_TRACE(arguments[0]);
    const ProcessResult with_variable = Run(arguments, {}, "bbs");
    const std::string variable_batch = board_.Read("bbs/kormakx.bat");
    const ProcessResult with_configuration =
        Run(arguments, {"KORVEX_DOSBOX_CONF=" + configuration}, "bbs");
    EXPECT_EQ(with_configuration.status, 0) << with_configuration.errors;
    EXPECT_EQ(with_configuration.output, kTypicalStream);
    EXPECT_EQ(board_.Read("bbs/kormakx.bat"), "ZELPORAK /F:2\r\nDUNVREL /F:2\r\n");
    EXPECT_EQ(with_variable.output, with_configuration.output);
    EXPECT_EQ(variable_batch, board_.Read("bbs/kormakx.bat"));
  }
  // "/A" alone names a directory of blanks at the start of a relative path: none.
  const ProcessResult alone = Run({"/A"}, {"KORVEX_DOSBOX_CONF=" + configuration}, "bbs");
  EXPECT_EQ(alone.output, kHeader + kNewLine + "Error Opening:   \\FAREA.DAT" + kNewLine);
}

// Run inside a drive, kormak stands where DOS would: FAREA.DAT's paths without a drive are on
// that drive, rooted ones from its root, relative ones from the directory the run is made in,
// and ".." stays at the drive's root. A copy of a list above the drive, newer than its index,
// would make Graphics due if ".." climbed there. The batch file is written where the run is.
TEST_F(KormakBinaryTest, FromInsideADriveTheAreaPathsWithoutADriveAreThatDrives) {
  const std::filesystem::path drive = board_.path() / "dos";
  tools::LayOutBoard(tools::ParseBoardDescription(R"(
Games     | BBS\FILES\GAMES.LST | 1995-06-08 10:00:00 | BBS\FILES\GAMES.IDX | 1995-06-09 14:05:42
Utilities | BBS\FILES\UTILS.LST | 1995-06-09 14:05:42 | BBS\FILES\UTILS.IDX | 1995-06-08 10:00:00
Graphics  | BBS\FILES\GFX.LST   | 1996-01-01 08:00:00 | BBS\FILES\GFX.IDX   | 1996-01-01 08:00:00
)"),
                     drive, {.farea_path = "BBS/FAREA.DAT"});
  std::filesystem::rename(drive / "BBS/FILES", drive / "BBS/files");
  std::filesystem::rename(drive / "BBS", drive / "bbs");
  board_.Write("dos/bbs/FAREA.DAT",
               tools::MakeAreaFile({
                   {"Games", "\\BBS\\FILES\\GAMES.LST", "\\BBS\\FILES\\GAMES.IDX"},
                   {"Utilities", "FILES\\UTILS.LST", "files\\utils.idx"},
                   {"Graphics", "..\\..\\BBS\\FILES\\GFX.LST", "..\\BBS\\FILES\\GFX.IDX"},
               }));
  const std::filesystem::path above = board_.Write("BBS/FILES/GFX.LST", "above the drive");
  testing_support::SetModificationTime(above, testing_support::LocalTime(2001, 1, 1, 0, 0, 0));
  const std::string configuration =
      board_.Write("dosbox.conf", "[autoexec]\nmount c " + drive.string() + "\nc:\ncd \\bbs\n")
          .string();
  // The board's directory named the DOS way, the host's way, or not at all.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"\\BBS"}, {"..\\BBS", "/A"}, {"C:"}, {(drive / "bbs").string()}, {"."}}) {
    for (const std::string& drives :
         {"KORVEX_DRIVE_C=" + drive.string(), "KORVEX_DOSBOX_CONF=" + configuration}) {
      SCOPED_TRACE((arguments.empty() ? "" : arguments[0]) + " with " + drives);
      board_.Write("dos/bbs/kormakx.bat", std::string(300, 'x'));
      const ProcessResult result = Run(arguments, {drives}, "dos/bbs");
      if (arguments.size() == 1 && arguments[0] == "C:") {
        // C: alone is the drive's root, which holds no FAREA.DAT.
        EXPECT_EQ(result.output, kHeader + kNewLine + "Error Opening: C:\\FAREA.DAT" + kNewLine);
        continue;
      }
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_EQ(result.errors, "");
      EXPECT_EQ(result.output, kTypicalStream);
      EXPECT_EQ(board_.Read("dos/bbs/kormakx.bat"), AreaCommands(2, arguments.size() == 2));
    }
  }
  EXPECT_FALSE(board_.Exists("kormakx.bat"));
  EXPECT_FALSE(board_.Exists("dos/kormakx.bat"));
}

// Where the run is made outside every drive, a path without a drive is the host's, and finds
// a long host name as it is (DOS would cut BOARD-FILES to BOARD-FI), as when no drive is set:
// the host's own C: (the root on Linux) makes no current drive.
TEST_F(KormakBinaryTest, OutsideEveryDriveTheAreaPathsWithoutADriveAreTheHosts) {
  LayOut(kTypicalBoard, {.farea_path = "areas/FAREA.DAT"});
  std::filesystem::rename(board_.path() / "files", board_.path() / "board-files");
  const auto area = [](const char* name, const char* list, const char* index) {
    return tools::AreaFields{name, std::string("..\\BOARD-FILES\\") + list,
                             std::string("..\\BOARD-FILES\\") + index};
  };
  board_.Write("areas/FAREA.DAT", tools::MakeAreaFile({area("Games", "GAMES.LST", "GAMES.IDX"),
                                                       area("Utilities", "UTILS.LST", "UTILS.IDX"),
                                                       area("Graphics", "GFX.LST", "GFX.IDX")}));
  const ProcessResult elsewhere =
      Run({}, {"KORVEX_DRIVE_D=" + board_.MakeDir("elsewhere").string()}, "areas");
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.errors;
  EXPECT_EQ(elsewhere.output, kTypicalStream);
  EXPECT_EQ(board_.Read("areas/kormakx.bat"), AreaCommands(2));
  const ProcessResult no_drive_set = Run({}, {"KORVEX_LOOKAHEAD=1"}, "areas");
  EXPECT_EQ(no_drive_set.status, 0) << no_drive_set.errors;
  EXPECT_EQ(no_drive_set.output, kTypicalStream);
}

TEST_F(KormakBinaryTest, AConfigurationLineThatIsNotReadStopsTheRunBeforeItStarts) {
  LayOut(kTypicalBoard);
  const std::string configuration =
      board_
          .Write("dosbox.conf",
                 "[autoexec]\nmount c " + board_.path().string() + "\nmount d board.iso -t iso\n")
          .string();
  const ProcessResult result = Run({}, {"KORVEX_DOSBOX_CONF=" + configuration});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors.rfind("kormak: " + configuration + ":3: ", 0), 0u) << result.errors;
  EXPECT_FALSE(board_.Exists("kormakx.bat"));
}

// A disk image's drive is no drive kormak reads: a board that names it is told once which line
// made it so, a board that does not is told nothing.
TEST_F(KormakBinaryTest, AnImageDriveIsNamedOnceWhereTheBoardNamesIt) {
  LayOut(R"(
On C | C:\A.LST | 1995-06-09 14:05:42 | C:\A.IDX | 1995-06-08 10:00:00
On D | D:\B.LST | 1995-06-09 14:05:42 | D:\B.IDX | 1995-06-08 10:00:00
On D | D:\C.LST | 1995-06-09 14:05:42 | D:\C.IDX | 1995-06-08 10:00:00
)");
  const std::string mounts = "[autoexec]\nmount c " + board_.path().string() + "\n";
  const std::string with_d =
      board_.Write("with-d.conf", mounts + "imgmount d cd.iso -t iso\n").string();
  const std::string with_e =
      board_.Write("with-e.conf", mounts + "imgmount e cd.iso -t iso\n").string();
  const ProcessResult named = Run({}, {"KORVEX_DOSBOX_CONF=" + with_d});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.errors.rfind("kormak: " + with_d + ":3: ", 0), 0u) << named.errors;
  EXPECT_EQ(std::count(named.errors.begin(), named.errors.end(), '\n'), 1) << named.errors;
  EXPECT_EQ(board_.Read("kormakx.bat"), "DUNVREL /F:1\r\n");
  const ProcessResult unnamed = Run({}, {"KORVEX_DOSBOX_CONF=" + with_e});
  EXPECT_EQ(unnamed.status, 0);
  EXPECT_EQ(unnamed.errors, "");
}

TEST_F(KormakBinaryTest, VersionAndHelpAreAnsweredWithoutARun) {
  const ProcessResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output,
            "kormak 1.1.0\nCopyright (C) 2026 Korvex.\n"
            "License MIT: <https://opensource.org/licenses/MIT>. There is NO WARRANTY.\n");
  const ProcessResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: kormak", 0), 0u);
  EXPECT_FALSE(board_.Exists("kormakx.bat"));
}

// GNU's options beside DOS's help switch: the help, the version and an option not known are
// answered without a run and leave kormakx.bat alone; a "-" and letters, and every argument
// after "--", name a directory.
TEST_F(KormakBinaryTest, OptionsAreAnsweredWithoutARunAndOtherArgumentsNameTheDirectory) {
  LayOut(kTypicalBoard, {.farea_path = "-bbs/FAREA.DAT"});
  // Where kormak runs: the host paths it tried are named from there.
  const std::string here = std::filesystem::canonical(board_.path()).string();
  for (const char* copy : {"--bbs", "-h"}) {
    board_.MakeDir(copy);
    std::filesystem::copy_file(board_.path() / "-bbs/FAREA.DAT",
                               board_.path() / copy / "FAREA.DAT");
  }
  const auto unrecognized = [](const std::string& option) {
    return "kormak: unrecognized option '" + option +
           "'\nTry 'kormak --help' for more information.\n";
  };
  const std::string help(app::kUsageText);
  const std::string version(app::kVersionText);
  const std::string not_opened = kHeader + kNewLine + "Error Opening: ";
  const std::string kept = "DUNVREL /F:9\r\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
    std::optional<std::string> batch;  // none: kormakx.bat is not touched
  } cases[] = {
      {{"-h"}, 0, help, "", {}},
      {{"--help"}, 0, help, "", {}},
      {{"/?"}, 0, help, "", {}},
      {{"-bbs", "/?"}, 0, help, "", {}},
      {{"--version"}, 0, version, "", {}},
      {{"--version", "--bogus"}, 0, version, "", {}},
      {{"--bogus"}, 2, "", unrecognized("--bogus"), {}},
      {{"--a"}, 2, "", unrecognized("--a"), {}},
      {{"--help=all"}, 2, "", unrecognized("--help=all"), {}},
      {{"-bbs", "--bogus"}, 2, "", unrecognized("--bogus"), {}},
      {{"--bogus", "--help"}, 2, "", unrecognized("--bogus"), {}},
      {{"-bbs", "/A"}, 0, kTypicalStream, "", AreaCommands(2, true)},
      {{"-H"}, 0, kTypicalStream, "", AreaCommands(2)},
      {{"--", "-h", "/A"}, 0, kTypicalStream, "", AreaCommands(2, true)},
      {{"--", "--bbs"}, 0, kTypicalStream, "", AreaCommands(2)},
      {{"-bbs", "--", "/A"}, 0, kTypicalStream, "", AreaCommands(2, true)},
      {{"--", "--"},
       0,
       not_opened + "--\\FAREA.DAT" + kNewLine,
       "kormak: '--\\FAREA.DAT': no such directory: " + here + "/--\n",
       ""},
      {{"-x"},
       0,
       not_opened + "-X\\FAREA.DAT" + kNewLine,
       "kormak: '-X\\FAREA.DAT': no such directory: " + here + "/-X\n",
       ""},
      {{"-"},
       0,
       not_opened + "-\\FAREA.DAT" + kNewLine,
       "kormak: '-\\FAREA.DAT': no such directory: " + here + "/-\n",
       ""},
      {{"--", "--explain"},
       0,
       not_opened + "--EXPLAIN\\FAREA.DAT" + kNewLine,
       "kormak: '--EXPLAIN\\FAREA.DAT': no such directory: " + here + "/--EXPLAIN\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const std::filesystem::path batch = board_.Write("kormakx.bat", kept);
    testing_support::SetModificationTime(batch, testing_support::LocalTime(1995, 6, 1, 12, 0, 0));
    const auto written = std::filesystem::last_write_time(batch);
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    if (c.batch) {
      EXPECT_EQ(Batch(), *c.batch);
    } else {
      EXPECT_EQ(Batch(), kept);
      EXPECT_EQ(std::filesystem::last_write_time(batch), written) << "kormakx.bat was touched";
    }
  }
}

}  // namespace
