// Hostile input: records without zero bytes, control and high bytes in every field, paths
// that are no plain file names, a FAREA.DAT of 40,000 records, a command line of 100,000
// characters. Each run ends with a defined status and batch file, changes no file, and writes
// nothing to the terminal but glyphs and the view's own cursor moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/terminal_view.h"
#include "dos/host_dos.h"
#include "planner/run_driver.h"
#include "tests/fault/fault_run.h"
#include "tests/run/kormak_process.h"
#include "tests/support/expected_batch.h"
#include "tests/support/output_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_replay.h"
#include "tools/farea_record_builder.h"

namespace {

using testing_support::TempDir;

constexpr size_t kRecordSize = 1280;

struct TerminalRun {
  int status = -1;
  std::vector<std::string> rows;
  std::string painted;  // the terminal's bytes
  testing_support::TerminalReplay replay;
  std::string difference;  // between what the terminal shows and the screen model
};

enum class Painting { kEveryOperation, kAsTheViewThrottlesIt };

// A run in `dir` (drive C: is `dir` too) whose console paints a terminal, here a file. Painted
// after every operation, rows that a later row overwrites reach the terminal too.
TerminalRun RunOnTerminal(const TempDir& dir, const std::string& tail, Painting painting) {
  const testing_support::OutputFile terminal_file;
  dos::HostDos dos(dos::DriveMap{{'C', dir.path().string()}}, dir.path().string());
  auto now = std::chrono::steady_clock::now();
  console::TerminalView::Clock clock = std::chrono::steady_clock::now;
  if (painting == Painting::kEveryOperation) {
    clock = [&now] { return now += console::TerminalView::kRefreshInterval; };
  }
  console::Console console(
      std::make_unique<console::TerminalView>(terminal_file.fd(), std::move(clock)));
  run_tests::UnpressedKeyboard keyboard(true);
  TerminalRun run;
  run.status = planner::RunDriver({console, dos, keyboard, tail}).Run();
  console.Flush();
  run.rows = run_tests::ShownRows(console.Screen());
  run.painted = terminal_file.Contents();
  run.replay = testing_support::ReplayTerminal(run.painted);
  run.difference = testing_support::DifferenceFromScreen(run.replay, console.Screen());
  return run;
}

// A batch file of whole lines, each the echo line alone or a command for a record of the file.
void ExpectWellFormedBatch(const std::string& batch, size_t records) {
  if (batch == testing_support::UpToDateBatch()) return;
  EXPECT_TRUE(batch.ends_with("\r\n"));
  for (const std::string& line : fault_tests::BatchLines(batch)) {
    EXPECT_TRUE(line.starts_with(planner::kIndexBuilderLine) ||
                line.starts_with(planner::kConverterLine))
        << line;
    EXPECT_GE(fault_tests::AreaOfLine(line), 1) << line;
    EXPECT_LE(fault_tests::AreaOfLine(line), static_cast<int>(records)) << line;
  }
}

std::string Record(const std::string& name, const std::string& list, const std::string& index) {
  return tools::MakeAreaRecord({name, list, index});
}

std::string Bytes(int first, int last) {
  std::string bytes;
  for (int c = first; c <= last; ++c) bytes += static_cast<char>(c);
  return bytes;
}

TEST(HostileInputTest, HostileRecordsGiveADefinedRunAndASafeTerminal) {
  const std::string controls = Bytes(1, 31) + "\x7f";
  const std::string high = Bytes(128, 255);
  const std::string path81 = "C:\\FILES\\" + std::string(72, 'P');
  // The glyphs of code page 437 for ESC (a left arrow) and C4h (a box line).
  const std::string kEscapeGlyph = "\xe2\x86\x90";
  const std::string kLineGlyph = "\xe2\x94\x80";
  const struct {
    const char* what;
    std::string farea;
    std::string glyph = "";  // one the terminal must have shown
  } cases[] = {
      {"no zero byte anywhere", std::string(3 * kRecordSize, 'A')},
      {"every byte FFh", std::string(2 * kRecordSize, '\xff')},
      {"fields of full width",
       Record(std::string(41, 'N'), path81, path81) + Record(std::string(41, 'M'), path81, "")},
      {"control bytes in every field",
       Record(controls, "C:\\FILES\\" + controls, controls) +
           Record("\x1b[2J\x1b]0;title\x07\x1b[31m", "\r\n\x1b[H", "\x9b\x31m"),
       kEscapeGlyph},
      {"bytes above 127 in every field",
       Record(high.substr(0, 41), high.substr(41, 81), high.substr(0, 81)) +
           Record("\xc4\xcd\xb3", "C:\\FILES\\\xe9T\xe9.LST", "C:\\\x80"),
       kLineGlyph},
      {"wildcards", Record("Stars", "C:\\FILES\\*.*", "C:\\FILES\\*.IDX") +
                        Record("Marks", "C:\\FILES\\ON?.LST", "C:\\*\\ONE.IDX")},
      {"dot dot",
       Record("Up", "C:\\..\\..\\FILES\\ONE.LST", "..\\..\\..\\..\\..\\..\\etc\\passwd") +
           Record("Dots", "C:\\FILES\\..\\FILES\\.\\ONE.LST", "...\\....")},
      {"unmapped drives", Record("Drives", "Q:\\FILES\\ONE.LST", "1:\\ONE.IDX") +
                              Record("Colon", "C:C:\\ONE.LST", ":\\ONE.IDX")},
      {"device names", Record("Devices", "NUL", "C:\\FILES\\CON") +
                           Record("More", "C:\\AUX.LST", "PRN") +
                           Record("Clock", "CLOCK$", "COM1")},
      {"separators only", Record("Root", "\\", "C:\\") + Record("Slashes", "//", "C:/\\/")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("FILES/ONE.LST", "list");
    dir.Write("FILES/ONE.IDX", "index");
    dir.Write("FAREA.DAT", c.farea);
    const auto before = run_tests::SnapshotFiles(dir.path());
    const TerminalRun run = RunOnTerminal(dir, "", Painting::kEveryOperation);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.replay.fault(), "");
    if (!c.glyph.empty()) {
      EXPECT_NE(run.painted.find(c.glyph), std::string::npos);
    }
    EXPECT_EQ(run.difference, "");
    ExpectWellFormedBatch(dir.Read("kormakx.bat"), c.farea.size() / kRecordSize);
    auto after = run_tests::SnapshotFiles(dir.path());
    after.erase("kormakx.bat");
    EXPECT_EQ(after, before);
  }
}

TEST(HostileInputTest, AllFortyThousandRecordsAreWalked) {
  constexpr int kRecords = 40000;
  // Due areas on both sides of the largest 16-bit count and at the very end.
  const std::vector<int> due = {1, 32767, 32768, kRecords};
  TempDir dir;
  dir.Write("OLD", "");
  dir.Write("NEW", "");
  testing_support::SetModificationTime(dir.path() / "OLD",
                                       testing_support::LocalTime(1995, 6, 8, 10, 0, 0));
  testing_support::SetModificationTime(dir.path() / "NEW",
                                       testing_support::LocalTime(1995, 6, 9, 14, 5, 42));
  std::vector<tools::AreaFields> areas(kRecords, {"Up to date", "OLD", "NEW"});
  std::string expected_batch;
  for (int area : due) {
    areas[static_cast<size_t>(area - 1)] = {"Due", "NEW", "OLD"};
    expected_batch += testing_support::AreaCommands(area);
  }
  dir.Write("FAREA.DAT", tools::MakeAreaFile(areas));
  const TerminalRun run = RunOnTerminal(dir, "", Painting::kAsTheViewThrottlesIt);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("kormakx.bat"), expected_batch);
  EXPECT_NE(std::find(run.rows.begin(), run.rows.end(), "Number of Index Areas to Revise: 4"),
            run.rows.end());
  EXPECT_EQ(run.difference, "");
}

TEST(HostileInputTest, ACommandLineOfAHundredThousandCharactersFailsToOpenCleanly) {
  constexpr size_t kLength = 100000;
  const struct {
    const char* what;
    std::string argument;
    // What the redirected output holds of the name tried; a name that does not fit the rest
    // of the line starts a new one, in the stream as on the screen.
    std::string shown;
  } cases[] = {
      {"letters", std::string(kLength, 'x'), std::string(kLength, 'X') + "\\\r\nFAREA.DAT"},
      {"blanks and the switch", std::string(kLength - 2, ' ') + "/A",
       "Error Opening:   \\FAREA.DAT"},
      {"control and high bytes",
       [] {
         std::string text;
         while (text.size() < kLength) text += Bytes(1, 12) + Bytes(14, 31) + Bytes(127, 255);
         return text.substr(0, kLength);
       }(),
       "\\\r\nFAREA.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // In process on a terminal, with the tail as DOS would hand it over.
    const TerminalRun run = RunOnTerminal(dir, " " + c.argument, Painting::kEveryOperation);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.replay.fault(), "");
    EXPECT_EQ(run.difference, "");
    EXPECT_EQ(dir.Read("kormakx.bat"), "");
    EXPECT_FALSE(dir.Exists("FAREA.DAT"));
    // And the built binary with the same argument.
    TempDir binary_dir;
    const run_tests::ProcessResult result =
        run_tests::RunKormak(binary_dir.path(), {c.argument}, {});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("Error Opening: "), std::string::npos);
    EXPECT_NE(result.output.find(c.shown), std::string::npos);
    EXPECT_EQ(binary_dir.Read("kormakx.bat"), "");
  }
}

}  // namespace
