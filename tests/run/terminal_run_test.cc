#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/run/board_run.h"
#include "tests/support/required_tool.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/tmux_session.h"

namespace {

using run_tests::AreaLine;
using run_tests::GlyphRows;
using testing_support::ShellQuote;
using testing_support::TmuxSession;

std::string DueAreas(int count) {
  std::string description;
  for (int area = 1; area <= count; ++area) {
    description += AreaLine("Area" + std::to_string(area), true);
  }
  return description;
}

TEST(TerminalRunTest, TheTerminalShowsWhatTheScreenModelHolds) {
  KORMAK_REQUIRE_TOOL("tmux");
  const testing_support::ScopedTimeZone utc("UTC");
  const struct {
    std::string name;
    std::string description;
  } cases[] = {
      // The second area's name holds a bell and an escape byte: glyphs, never control codes.
      {"two of five due",
       AreaLine("Area1", false) +
           "Bell%07Esc%1BArea | ctl.lst | 1995-06-09 14:05:42 | ctl.idx | 1995-06-08 10:00:00\n" +
           AreaLine("Area3", false) + AreaLine("Area4", true) + AreaLine("Area5", false)},
      {"seventeen due, scrolled", DueAreas(17)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run_tests::BoardRun model;
    model.LayOut(c.description);
    ASSERT_EQ(model.Run(""), 0);

    TmuxSession terminal(80, 25);
    const std::filesystem::path done = model.Dir().path() / "status";
    terminal.Start("cd " + ShellQuote(model.Dir().path().string()) + " && env -i TZ=UTC " +
                   ShellQuote(KORMAK_BINARY) + "; echo $? > status; exec sleep 600");
    ASSERT_TRUE(testing_support::WaitUntil([&] { return std::filesystem::exists(done); }))
        << "kormak did not end in the terminal";
    EXPECT_EQ(model.Dir().Read("status"), "0\n");
    EXPECT_EQ(terminal.Capture(), GlyphRows(model.Screen()));
    EXPECT_EQ(terminal.Cursor(),
              std::make_pair(model.Screen().CursorRow(), model.Screen().CursorColumn()));
  }
}

}  // namespace
