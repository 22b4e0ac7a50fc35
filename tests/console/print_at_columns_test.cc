// A row printed at its columns in one call against the same row printed piece by piece, from
// every kind of cursor and stream position: the screen, its touched cells, the cursor and the
// stream bytes must not differ, whether the call copies the row whole or falls back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "tests/support/recording_sink.h"

namespace {

using console::Console;
using console::PlacedText;
using console::StreamText;
using testing_support::RecordingSink;

std::string R(int count, char code) {
  return std::string(static_cast<std::size_t>(count), code);
}

struct StartCase {
  const char* name;
  // Brings the screen and the stream to where the row is printed from.
  void (*setup)(Console&);
};

const std::vector<StartCase> kStarts = {
    {"RowStart", [](Console& c) { c.PlaceCursor(6, 1); }},
    {"MidRow", [](Console& c) { c.Print("abc"); }},
    {"WrapPending", [](Console& c) { c.Print(R(80, 'x')); }},
    {"PlacedInColumn80", [](Console& c) { c.PlaceCursor(6, 80); }},
    // Column 1 on the screen, but the stream is still in the middle of its line.
    {"PlacedAtRowStartAfterText",
     [](Console& c) {
       c.Print("abc");
       c.PlaceCursor(7, 1);
     }},
    // The area row and the blank row after it, then a placement off the screen.
    {"AfterBlankRowPlacementFails",
     [](Console& c) {
       c.PlaceCursor(24, 1);
       c.Print(R(79, 'r'));
       c.Print(R(79, ' '));
       c.PlaceCursor(26, 1);
     }},
    {"BottomOfWindow", [](Console& c) { c.PlaceCursor(24, 70); }},
    {"RowBelowWindow", [](Console& c) { c.PlaceCursor(25, 1); }},
    {"RowBelowWindowMidRow", [](Console& c) { c.PlaceCursor(25, 5); }},
    {"StreamBeyondColumn80", [](Console& c) { c.Print(R(100, 'y')); }},
};

struct RowCase {
  const char* name;
  std::string first;
  std::vector<std::pair<std::string, int>> rest;
};

const std::vector<RowCase> kRows = {
    {"AreaRow", "Area One", {{"01-02-99 13:05:20", 42}, {"01-01-99 10:00:00", 63}}},
    {"EmptyName", "", {{"01-02-99 13:05:20", 42}, {"01-01-99 10:00:00", 63}}},
    {"EmptyNameThenColumn80", "", {{"q", 80}}},
    {"OneCharacterName", "A", {{"01-02-99 13:05:20", 42}, {"01-01-99 10:00:00", 63}}},
    {"LongestName", R(40, 'n'), {{"01-02-99 13:05:20", 42}, {"01-01-99 10:00:00", 63}}},
    {"ControlAndHighBytes", "\x01\x1b[2J\xb0\xff", {{"\x7f", 42}}},
    {"TabBack", "ab", {{"cd", 2}}},
    {"TabToCursorColumn", "ab", {{"cd", 3}}},
    {"EndsInColumn80", "x", {{R(17, 's'), 64}}},
    {"PassesColumn80", "x", {{R(18, 's'), 64}}},
    {"TabBeyondColumn80", "x", {{"y", 81}}},
    {"EmptyPieceInColumn80", R(79, 'z'), {{"", 80}}},
    {"FirstPieceWiderThanRow", R(81, 'w'), {{"v", 5}}},
};

struct Outcome {
  std::vector<std::string> rows;
  std::vector<std::vector<bool>> touched;
  int cursor_row;
  int cursor_column;
  std::string stream;
};

// The row as `print` puts it on the screen of a console in `start`'s position and into the
// stream of another, then one more character, which shows whether a wrap was left pending.
template <typename PrintRow>
Outcome OutcomeOf(const StartCase& start, StreamText text, PrintRow print) {
  Outcome outcome;
  Console screen_console;
  Console stream_console(std::make_unique<RecordingSink>(outcome.stream), text);
  for (Console* console : {&screen_console, &stream_console}) {
    console->Clear();
    start.setup(*console);
    print(*console);
    console->Print("Z");
  }
  const console::ScreenModel& screen = screen_console.Screen();
  for (int row = 1; row <= console::kScreenRows; ++row) {
    outcome.rows.emplace_back(screen.Row(row));
    const auto touched = screen.TouchedRow(row);
    outcome.touched.emplace_back(touched.begin(), touched.end());
  }
  outcome.cursor_row = screen.CursorRow();
  outcome.cursor_column = screen.CursorColumn();
  return outcome;
}

TEST(PrintAtColumnsTest, LaysOutEveryRowAsItsPiecesWouldFromEveryPosition) {
  for (const StreamText text : {StreamText::kBytes, StreamText::kGlyphs}) {
    for (const StartCase& start : kStarts) {
      for (const RowCase& row : kRows) {
        SCOPED_TRACE(std::string(start.name) + " / " + row.name +
                     (text == StreamText::kBytes ? " / bytes" : " / glyphs"));
        std::vector<PlacedText> rest;
        for (const auto& [piece, column] : row.rest) rest.push_back({piece, column});
        const Outcome whole = OutcomeOf(
            start, text, [&](Console& console) { console.PrintAtColumns(row.first, rest); });
        const Outcome pieces = OutcomeOf(start, text, [&](Console& console) {
          console.Print(row.first);
          for (const PlacedText& placed : rest) {
            console.TabTo(placed.column);
            console.Print(placed.text);
          }
        });
        EXPECT_EQ(whole.rows, pieces.rows);
        EXPECT_EQ(whole.touched, pieces.touched);
        EXPECT_EQ(whole.cursor_row, pieces.cursor_row);
        EXPECT_EQ(whole.cursor_column, pieces.cursor_column);
        EXPECT_EQ(whole.stream, pieces.stream);
      }
    }
  }
}

// The comparison above would pass for two equally wrong consoles: the run's own row, from the
// start of a row and after a pending wrap, against its known bytes.
TEST(PrintAtColumnsTest, TheAreaRowLandsAtItsColumns) {
  const std::vector<PlacedText> stamps = {{"01-02-99 13:05:20", 42}, {"01-01-99 10:00:00", 63}};
  const std::string row =
      "Area One" + R(33, ' ') + "01-02-99 13:05:20" + R(4, ' ') + "01-01-99 10:00:00";
  std::string stream;
  Console screen;
  Console stream_console(std::make_unique<RecordingSink>(stream), StreamText::kBytes);
  for (Console* console : {&screen, &stream_console}) {
    console->Clear();
    console->PlaceCursor(6, 1);
    console->PrintAtColumns("Area One", stamps);
    console->Print(R(80, '-'));
    console->PrintAtColumns("Area One", stamps);
  }
  EXPECT_EQ(screen.Screen().Row(6), row + " ");
  EXPECT_EQ(screen.Screen().Row(7), R(80, '-'));
  EXPECT_EQ(screen.Screen().Row(8), row + " ");
  EXPECT_EQ(screen.Screen().CursorColumn(), 80);
  EXPECT_EQ(stream, row + "\r\n" + R(80, '-') + "\r\n" + row);
}

}  // namespace
