// The terminal view's bytes, replayed on the tests' terminal emulator: what the cells show, where
// the cursor stands, that nothing but glyphs and cursor moves is sent, and when it paints.
#include "console/terminal_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "console/console.h"
#include "tests/support/output_file.h"
#include "tests/support/terminal_replay.h"

namespace {

using console::Console;
using console::kScreenColumns;
using console::kScreenRows;
using std::chrono::milliseconds;
using testing_support::TerminalReplay;
using namespace std::string_literals;

class TerminalViewTest : public testing::Test {
 protected:
  TerminalViewTest() {
    auto clock = [this] { return now_; };
    console_ =
        std::make_unique<Console>(std::make_unique<console::TerminalView>(terminal_.fd(), clock));
  }

  // The bytes the view has sent since the last call.
  std::string NewOutput() {
    const std::string all = terminal_.Contents();
    std::string fresh = all.substr(consumed_);
    consumed_ = all.size();
    return fresh;
  }

  // Feeds the new bytes to the terminal: nothing but cursor moves and glyphs inside the screen.
  void Replay(TerminalReplay& terminal) {
    terminal.Feed(NewOutput());
    EXPECT_EQ(terminal.fault(), "");
  }

  // The view paints every cell the model touched and no other, and leaves the terminal's
  // cursor on the model's.
  void ExpectTerminalShowsModel(const TerminalReplay& terminal) {
    const console::ScreenModel& screen = console_->Screen();
    EXPECT_EQ(testing_support::DifferenceFromScreen(terminal, screen), "");
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (screen.Touched(row, column)) continue;
        EXPECT_EQ(terminal.Cell(row, column), 0u)
            << "untouched cell painted at " << row << "," << column;
      }
    }
  }

  testing_support::OutputFile terminal_;
  std::size_t consumed_ = 0;
  std::chrono::steady_clock::time_point now_ =
      std::chrono::steady_clock::time_point(std::chrono::seconds(100));
  std::unique_ptr<Console> console_;
};

TEST_F(TerminalViewTest, FlushShowsModelCellsAsGlyphsAndPlacesCursor) {
  Console& console = *console_;
  console.Clear();
  console.Print("Korvex v1.1");
  console.EndLine();
  console.Print("bell\x07 esc\x1b nul\0 cr\r lf\n del\x7f hi\xb0\xdb\xff"s);
  console.EndLine();
  console.Print(std::string(85, 'z'));
  console.PlaceCursor(25, 3);
  console.Print("row 25");
  console.PlaceCursor(12, 34);
  console.Flush();

  TerminalReplay terminal;
  Replay(terminal);
  ExpectTerminalShowsModel(terminal);
  EXPECT_EQ(terminal.Cell(2, 5), U'\u2022') << "0x07 shows as its glyph";
  EXPECT_EQ(terminal.Cell(2, 15), U' ') << "0x00 shows as a blank";
  EXPECT_EQ(terminal.Cell(25, 1), 0u);
}

TEST_F(TerminalViewTest, PaintsAtMostOncePerRefreshInterval) {
  Console& console = *console_;
  console.Clear();
  TerminalReplay terminal;
  Replay(terminal);
  EXPECT_EQ(terminal.glyphs_written(), kScreenColumns * console::kWindowRows)
      << "the first change paints at once";

  console.Print("a");
  now_ += milliseconds(49);
  console.Print("b");
  EXPECT_EQ(NewOutput(), "") << "within the interval nothing is painted";

  now_ += milliseconds(1);
  console.Print("c");
  Replay(terminal);
  ExpectTerminalShowsModel(terminal);

  console.Print("d");
  EXPECT_EQ(NewOutput(), "");
  console.Flush();
  Replay(terminal);
  ExpectTerminalShowsModel(terminal);
}

TEST_F(TerminalViewTest, RepaintsOnlyChangedCells) {
  Console& console = *console_;
  console.Clear();
  console.Print("hello");
  console.Flush();
  TerminalReplay terminal;
  Replay(terminal);

  console.Flush();
  EXPECT_EQ(NewOutput(), "") << "nothing changed, nothing sent";

  console.PlaceCursor(1, 1);
  console.Print("hallo");
  console.Flush();
  const int glyphs_before = terminal.glyphs_written();
  Replay(terminal);
  EXPECT_EQ(terminal.glyphs_written() - glyphs_before, 1);
  ExpectTerminalShowsModel(terminal);
}

TEST_F(TerminalViewTest, DestroyingConsolePaintsWhatIsHeldBack) {
  console_->Clear();
  console_->Print("held back");
  console_->PlaceCursor(9, 1);
  TerminalReplay terminal;
  Replay(terminal);
  EXPECT_EQ(terminal.Cell(1, 1), U' ') << "only the clear was painted so far";

  console_.reset();
  Replay(terminal);
  EXPECT_EQ(terminal.Cell(1, 1), U'h');
  EXPECT_EQ(terminal.Cell(1, 9), U'k');
  EXPECT_EQ(terminal.row(), 9);
  EXPECT_EQ(terminal.column(), 1);
}

TEST_F(TerminalViewTest, ScrolledRowsAreRepainted) {
  Console& console = *console_;
  console.Clear();
  for (int line = 1; line <= 30; ++line) {
    console.Print("line " + std::to_string(line));
    console.EndLine();
  }
  console.Flush();
  TerminalReplay terminal;
  Replay(terminal);
  ExpectTerminalShowsModel(terminal);
  EXPECT_EQ(terminal.Cell(1, 6), U'8') << "row 1 shows line 8 after scrolling";
}

}  // namespace
