// The terminal view's bytes, replayed on a small terminal emulator: what the cells show, where
// the cursor stands, that nothing but glyphs and cursor moves is sent, and when it paints.
#include "console/terminal_view.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "tests/support/output_file.h"

namespace {

using console::Console;
using console::kScreenColumns;
using console::kScreenRows;
using std::chrono::milliseconds;
using namespace std::string_literals;

// Understands exactly what the view may send: ESC [ row ; column H and UTF-8 glyphs. A glyph
// in the last column leaves the next one to the following row, as common terminals do.
class TinyTerminal {
 public:
  void Feed(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const unsigned char lead = static_cast<unsigned char>(bytes[at]);
      if (lead == 0x1b) {
        at = MoveCursor(bytes, at);
      } else if (lead < 0x20 || lead == 0x7f) {
        ADD_FAILURE() << "control byte " << int{lead} << " sent to the terminal";
        ++at;
      } else {
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        PutGlyph(bytes.substr(at, length));
        at += length;
      }
    }
  }
  const std::optional<std::string>& Cell(int row, int column) const {
    return cells_[row - 1][column - 1];
  }
  int row() const { return row_; }
  int column() const { return column_; }
  int glyphs_written() const { return glyphs_written_; }

 private:
  std::size_t MoveCursor(const std::string& bytes, std::size_t at) {
    const std::size_t end = bytes.find('H', at);
    int row = 0;
    int column = 0;
    if (end == std::string::npos ||
        std::sscanf(bytes.substr(at, end - at).c_str(), "\x1b[%d;%d", &row, &column) != 2) {
      ADD_FAILURE() << "unexpected escape sequence at byte " << at;
      return bytes.size();
    }
    row_ = row;
    column_ = column;
    wrap_pending_ = false;
    return end + 1;
  }
  void PutGlyph(const std::string& glyph) {
    if (wrap_pending_) {
      ++row_;
      column_ = 1;
      wrap_pending_ = false;
    }
    ASSERT_TRUE(row_ >= 1 && row_ <= kScreenRows && column_ >= 1 && column_ <= kScreenColumns)
        << "glyph outside the 80x25 cells at " << row_ << "," << column_;
    cells_[row_ - 1][column_ - 1] = glyph;
    ++glyphs_written_;
    if (column_ == kScreenColumns) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }

  std::array<std::array<std::optional<std::string>, kScreenColumns>, kScreenRows> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;
  int glyphs_written_ = 0;
};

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

  void ExpectTerminalShowsModel(const TinyTerminal& terminal) {
    const console::ScreenModel& screen = console_->Screen();
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (screen.Touched(row, column)) {
          EXPECT_EQ(terminal.Cell(row, column),
                    std::string(console::Cp437Glyph(screen.Cell(row, column))))
              << row << "," << column;
        } else {
          EXPECT_EQ(terminal.Cell(row, column), std::nullopt)
              << "untouched cell painted at " << row << "," << column;
        }
      }
    }
    EXPECT_EQ(terminal.row(), screen.CursorRow());
    EXPECT_EQ(terminal.column(), screen.CursorColumn());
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

  TinyTerminal terminal;
  terminal.Feed(NewOutput());
  ExpectTerminalShowsModel(terminal);
  EXPECT_EQ(terminal.Cell(2, 5), "\u2022") << "0x07 shows as its glyph";
  EXPECT_EQ(terminal.Cell(2, 15), " ") << "0x00 shows as a blank";
  EXPECT_EQ(terminal.Cell(25, 1), std::nullopt);
}

TEST_F(TerminalViewTest, PaintsAtMostOncePerRefreshInterval) {
  Console& console = *console_;
  console.Clear();
  TinyTerminal terminal;
  terminal.Feed(NewOutput());
  EXPECT_EQ(terminal.glyphs_written(), kScreenColumns * console::kWindowRows)
      << "the first change paints at once";

  console.Print("a");
  now_ += milliseconds(49);
  console.Print("b");
  EXPECT_EQ(NewOutput(), "") << "within the interval nothing is painted";

  now_ += milliseconds(1);
  console.Print("c");
  terminal.Feed(NewOutput());
  ExpectTerminalShowsModel(terminal);

  console.Print("d");
  EXPECT_EQ(NewOutput(), "");
  console.Flush();
  terminal.Feed(NewOutput());
  ExpectTerminalShowsModel(terminal);
}

TEST_F(TerminalViewTest, RepaintsOnlyChangedCells) {
  Console& console = *console_;
  console.Clear();
  console.Print("hello");
  console.Flush();
  TinyTerminal terminal;
  terminal.Feed(NewOutput());

  console.Flush();
  EXPECT_EQ(NewOutput(), "") << "nothing changed, nothing sent";

  console.PlaceCursor(1, 1);
  console.Print("hallo");
  console.Flush();
  const int glyphs_before = terminal.glyphs_written();
  terminal.Feed(NewOutput());
  EXPECT_EQ(terminal.glyphs_written() - glyphs_before, 1);
  ExpectTerminalShowsModel(terminal);
}

TEST_F(TerminalViewTest, DestroyingConsolePaintsWhatIsHeldBack) {
  console_->Clear();
  console_->Print("held back");
  console_->PlaceCursor(9, 1);
  TinyTerminal terminal;
  terminal.Feed(NewOutput());
  EXPECT_EQ(terminal.Cell(1, 1), " ") << "only the clear was painted so far";

  console_.reset();
  terminal.Feed(NewOutput());
  EXPECT_EQ(terminal.Cell(1, 1), "h");
  EXPECT_EQ(terminal.Cell(1, 9), "k");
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
  TinyTerminal terminal;
  terminal.Feed(NewOutput());
  ExpectTerminalShowsModel(terminal);
  EXPECT_EQ(terminal.Cell(1, 6), "8") << "row 1 shows line 8 after scrolling";
}

}  // namespace
