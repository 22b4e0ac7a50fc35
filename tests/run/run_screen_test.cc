#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "farea/area_file.h"
#include "tests/run/board_run.h"
#include "tests/support/expected_batch.h"

namespace {

using run_tests::AreaLine;
using run_tests::BoardRun;
using run_tests::ShownAreaRow;
using testing_support::AreaCommands;
using testing_support::DosCallKind;
using testing_support::IndexLines;
using testing_support::UpToDateBatch;

const std::string kSubtitle = "Re-index planner for file areas";
const std::string kHeading = "File Areas Needing Re-Indexing" + std::string(12, ' ') +
                             "List File Stamp" + std::string(5, ' ') + "Index File Stamp";
const std::string kRule =
    std::string(39, '-') + "  " + std::string(17, '-') + "    " + std::string(17, '-');

// Two digits at least, so that names sort as their areas do up to area 99.
std::string Name(int area) {
  return std::string(area < 10 ? "Area0" : "Area") + std::to_string(area);
}

std::string DueAreas(int count) {
  std::string description;
  for (int area = 1; area <= count; ++area) description += AreaLine(Name(area), true);
  return description;
}

// Rows of a screen: `top` from row 1, then blank rows up to row 25 but for those in `at`.
std::vector<std::string> Rows(std::vector<std::string> top,
                              const std::vector<std::pair<int, std::string>>& at = {}) {
  top.resize(25);
  for (const auto& [row, text] : at) top[row - 1] = text;
  return top;
}

std::vector<std::string> AreaRows(int first, int last) {
  std::vector<std::string> rows;
  for (int area = first; area <= last; ++area) rows.push_back(ShownAreaRow(Name(area), true));
  return rows;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void ExpectScreen(const BoardRun& run, const std::vector<std::string>& rows, int cursor_row,
                  int cursor_column) {
  const std::vector<std::string> shown = run.ShownRows();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(shown[row - 1], rows[row - 1]) << "row " << row;
  }
  EXPECT_EQ(run.Screen().CursorRow(), cursor_row);
  EXPECT_EQ(run.Screen().CursorColumn(), cursor_column);
}

TEST(RunScreenTest, KeepsTheRowsOfTheSecondAndFourthOfFiveAreas) {
  BoardRun run;
  run.LayOut(AreaLine("Area01", false) + AreaLine("Area02", true) + AreaLine("Area03", false) +
             AreaLine("Area04", true) + AreaLine("Area05", false));
  EXPECT_EQ(run.Run(""), 0);
  ExpectScreen(run,
               Rows({"Korvex v1.1", kSubtitle, "", kHeading, kRule, ShownAreaRow("Area02", true),
                     ShownAreaRow("Area04", true), "", "", "Number of Index Areas to Revise: 2"}),
               11, 1);
  EXPECT_EQ(run.Batch(), AreaCommands(2) + AreaCommands(4));
}

TEST(RunScreenTest, BlanksTheTableWhenNoAreaIsDue) {
  BoardRun run;
  run.LayOut(AreaLine("Area01", false) + AreaLine("Area02", false) + AreaLine("Area03", false),
             {.farea_path = "areas/FAREA.DAT"});
  EXPECT_EQ(run.Run(" areas /A"), 0);
  ExpectScreen(run, Rows({"Korvex v1.1", kSubtitle, "", kHeading, kRule}), 9, 1);
  EXPECT_EQ(run.Batch(), UpToDateBatch());
}

TEST(RunScreenTest, ScrollsOnceTheCountLineOrTheRowsPassTheWindow) {
  const struct {
    int due;
    std::vector<std::string> rows;
    int cursor_row;
  } cases[] = {
      // The count line lands on row 24; ending it scrolls, and the cursor goes to row 25.
      {16,
       Rows(Join({kSubtitle, "", kHeading, kRule}, AreaRows(1, 16)),
            {{23, "Number of Index Areas to Revise: 16"}}),
       25},
      // The count line lands on row 25, outside the window; the last placement fails.
      {17,
       Rows(Join({kSubtitle, "", kHeading, kRule}, AreaRows(1, 17)),
            {{25, "Number of Index Areas to Revise: 17"}}),
       24},
      // The twentieth row is on row 25; the count line follows it on a new line.
      {20,
       Rows(Join({"", kHeading, kRule}, AreaRows(1, 19)),
            {{23, "Number of Index Areas to Revise: 20"}, {25, AreaRows(20, 20)[0]}}),
       24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.due) + " due");
    BoardRun run;
    run.LayOut(DueAreas(c.due));
    EXPECT_EQ(run.Run(""), 0);
    ExpectScreen(run, c.rows, c.cursor_row, 1);
    EXPECT_EQ(run.Batch(), IndexLines(c.due));
  }
}

TEST(RunScreenTest, AnUpToDateAreaOnTheLastRowsScrollsTheWindow) {
  const struct {
    int due_before;
    std::vector<std::string> rows;
  } cases[] = {
      // Its row is printed on row 24, its blanks start a new line below it and scroll.
      {18,
       Rows(Join({kHeading, kRule}, AreaRows(1, 18)),
            {{21, ShownAreaRow("Area19", false)}, {23, "Number of Index Areas to Revise: 18"}})},
      // On row 25 the row is blanked again there; only the count line scrolls.
      {19, Rows(Join({kHeading, kRule}, AreaRows(1, 19)),
                {{23, "Number of Index Areas to Revise: 19"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.due_before) + " due before it");
    BoardRun run;
    run.LayOut(DueAreas(c.due_before) + AreaLine(Name(c.due_before + 1), false));
    EXPECT_EQ(run.Run(""), 0);
    ExpectScreen(run, c.rows, 24, 1);
    EXPECT_EQ(run.Batch(), IndexLines(c.due_before));
  }
}

TEST(RunScreenTest, WalksBoardsOfMoreRecordsThanASixteenBitCounterHolds) {
  BoardRun run;
  run.LayOut(AreaLine("Last", true), {.farea_path = "last.dat"});
  const std::filesystem::path farea = run.Dir().path() / "FAREA.DAT";
  // 32,767 records of zero bytes (sparse), each examined with empty paths, then the due one.
  constexpr int kZeroRecords = 32767;
  std::filesystem::resize_file(run.Dir().Write("FAREA.DAT", ""), uintmax_t{kZeroRecords} * 1280);
  std::ofstream(farea, std::ios::binary | std::ios::app) << run.Dir().Read("last.dat");
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_EQ(run.Batch(), AreaCommands(32768));
  EXPECT_EQ(run.ShownRows()[6 - 1], ShownAreaRow("Last", true));
  EXPECT_EQ(run.ShownRows()[9 - 1], "Number of Index Areas to Revise: 1");
}

// The records of one read and six more, of which only the last of that read is due.
constexpr int kLastOfFirstRead = farea::kFirstReadRecords;
std::string LastOfFirstReadDue() {
  std::string description;
  for (int area = 1; area <= kLastOfFirstRead + 6; ++area) {
    description += AreaLine(Name(area), area == kLastOfFirstRead);
  }
  return description;
}

TEST(RunScreenTest, FailedCallsAreReportedAndTheRunGoesOn) {
  struct FailedCall {
    DosCallKind kind;
    int call;
    dos::DosFailure failure;
  };
  const struct {
    const char* name;
    std::string description;
    std::string farea_path;
    std::string tail;
    std::vector<FailedCall> failed;
    std::vector<std::string> rows;
    int cursor_row;
    std::string batch;
    std::vector<std::string> failed_files;
  } cases[] = {
      // The read of the records past the first read fails: ahead of the walk (the second
      // read), then when the walk comes to them. Were the first of them examined with the
      // fields left in the buffer, it would come out due as well.
      {"an unreadable record is passed over",
       LastOfFirstReadDue(),
       "FAREA.DAT",
       "",
       {{DosCallKind::kRead, 2, dos::DosFailure::kDeviceIo},
        {DosCallKind::kRead, 3, dos::DosFailure::kDeviceIo}},
       Rows({"Korvex v1.1", kSubtitle, "", kHeading, kRule,
             ShownAreaRow(Name(kLastOfFirstRead), true), "", "",
             "Number of Index Areas to Revise: 1", "Error Reading: FAREA.DAT"}),
       11,
       AreaCommands(kLastOfFirstRead),
       {"FAREA.DAT: Device I/O error"}},
      {"a file whose length cannot be asked is left unread",
       DueAreas(2),
       "FAREA.DAT",
       "",
       {{DosCallKind::kLength, 1, dos::DosFailure::kDeviceIo}},
       Rows(
           {"Korvex v1.1", kSubtitle, "", kHeading, kRule, "", "", "", "Error Reading: FAREA.DAT"}),
       10,
       UpToDateBatch(),
       {"FAREA.DAT: Device I/O error"}},
      {"a failed write and a lost record, reported at the final cursor",
       DueAreas(2),
       "areas/FAREA.DAT",
       " c:\\areas /a",
       {{DosCallKind::kWrite, 1, dos::DosFailure::kDiskFull},
        {DosCallKind::kRead, 1, dos::DosFailure::kDeviceIo}},
       Rows({"Korvex v1.1", kSubtitle, "", kHeading, kRule, ShownAreaRow(Name(2), true), "", "",
             "Number of Index Areas to Revise: 1", "Error Writing: kormakx.bat",
             "Error Reading: C:\\AREAS   \\FAREA.DAT"}),
       12,
       "",
       {"kormakx.bat: Disk full", "C:\\AREAS   \\FAREA.DAT: Device I/O error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRun run;
    run.LayOut(c.description, {.farea_path = c.farea_path});
    for (const FailedCall& failed : c.failed) {
      run.Dos().FailCall(failed.kind, failed.call, {failed.failure});
    }
    EXPECT_EQ(run.Run(c.tail), 1);
    ExpectScreen(run, c.rows, c.cursor_row, 1);
    EXPECT_EQ(run.Batch(), c.batch);
    EXPECT_EQ(run.FailedFiles(), c.failed_files);
  }
}

TEST(RunScreenTest, AScriptThatCannotBeCreatedEndsWithTheUntrappedReport) {
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "at the keyboard" : "redirected");
    BoardRun run(interactive);
    run.LayOut(DueAreas(1));
    run.Dir().MakeDir("kormakx.bat");
    EXPECT_EQ(run.Run(""), 255);
    std::vector<std::string> rows = {
        "", "Path/File access error in line 0 of module KORMAK   at address 0000:0000"};
    if (interactive) rows.insert(rows.end(), {"", "Hit any key to return to system"});
    ExpectScreen(run, Rows(rows), interactive ? 5 : 3, 1);
    EXPECT_EQ(run.Keyboard().waits, interactive ? 1 : 0);
    EXPECT_EQ(run.FailedFiles(), std::vector<std::string>{"kormakx.bat: Path/File access error"});
  }
}

}  // namespace
