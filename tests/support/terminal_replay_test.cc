// The replay the hostile-input tests judge the terminal by: it must refuse every byte a
// terminal would act on, or it would let the faults it is there to catch pass.
#include "tests/support/terminal_replay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalReplayTest, TakesCursorMovesAndGlyphsOnlyInsideTheScreen) {
  const struct {
    const char* what;
    std::string bytes;
    bool safe;
  } cases[] = {
      {"a move and glyphs", "\x1b[1;1HAB\xe2\x98\xba", true},
      {"a glyph in the last column", "\x1b[25;80H\xe2\x94\x80", true},
      {"a glyph before any move", "A", false},
      {"a glyph past the last column", "\x1b[1;80HAB", false},
      {"a move below the screen", "\x1b[26;1H", false},
      {"a move to column 0", "\x1b[1;0H", false},
      {"clearing the terminal", "\x1b[1;1H\x1b[2J", false},
      {"a colour", "\x1b[1;1H\x1b[31mA", false},
      {"a title", "\x1b]0;x\x07", false},
      {"a bell", "\x1b[1;1H\x07", false},
      {"a carriage return", "\x1b[1;1HA\r", false},
      {"a delete", "\x1b[1;1H\x7f", false},
      {"a C1 control in UTF-8", "\x1b[1;1H\xc2\x9b", false},
      {"a raw C1 byte", "\x1b[1;1H\x9b", false},
      {"a cut UTF-8 sequence", "\x1b[1;1H\xe2\x98", false},
      {"an escape at the end", "\x1b[1;1HA\x1b", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(testing_support::ReplayTerminal(c.bytes).fault().empty(), c.safe);
  }
}

TEST(TerminalReplayTest, ComparesEveryTouchedCellAndTheCursorWithTheModel) {
  console::ScreenModel screen;
  screen.Clear();
  screen.Print("A\x01");
  std::string painted;
  for (int row = 1; row <= console::kScreenRows; ++row) {
    painted += "\x1b[" + std::to_string(row) + ";1H";
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      if (!screen.Touched(row, column)) break;
      painted += row == 1 && column == 1 ? "A" : row == 1 && column == 2 ? "\xe2\x98\xba" : " ";
    }
  }
  EXPECT_EQ(testing_support::DifferenceFromScreen(
                testing_support::ReplayTerminal(painted + "\x1b[1;3H"), screen),
            "");
  EXPECT_NE(testing_support::DifferenceFromScreen(
                testing_support::ReplayTerminal(painted + "\x1b[1;4H"), screen),
            "");
  screen.PlaceCursor(1, 2);
  screen.Print("B");
  EXPECT_NE(testing_support::DifferenceFromScreen(
                testing_support::ReplayTerminal(painted + "\x1b[1;3H"), screen),
            "");
}

TEST(TerminalReplayTest, BytesFedInPiecesReplayAsOne) {
  // A move, two glyphs, a move and a bell; cut between any two of them, as paints end.
  const std::string bytes = "\x1b[2;79HA\xe2\x98\xba\x1b[1;1H\x07";
  for (const size_t cut : {0, 7, 8, 11, 17, 18}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    testing_support::TerminalReplay replay;
    replay.Feed(bytes.substr(0, cut));
    replay.Feed(bytes.substr(cut));
    EXPECT_EQ(replay.Cell(2, 79), U'A');
    EXPECT_EQ(replay.Cell(2, 80), U'\u263A');
    EXPECT_EQ(replay.glyphs_written(), 2);
    EXPECT_EQ(replay.row(), 1);
    EXPECT_EQ(replay.column(), 1);
    EXPECT_EQ(replay.fault(), "a control or malformed byte at byte 17");
  }
}

}  // namespace
