// The process console on a real terminal (tmux): the pane shows the model's cells as code page
// 437 glyphs with the cursor where the model's is, keeps what the model never touched, and a
// terminal smaller than 80x25 gets the plain stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "tests/console/probe_command.h"
#include "tests/console/probe_scenarios.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using console_testing::ProbeCommand;
using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::TrimRight;
using testing_support::WaitUntil;

struct Marker {
  int row;
  int column;
  std::string text;
};

// Printed by the pane's shell before the probe starts, at cells the probe never writes.
std::string MarkerCommands(const std::vector<Marker>& markers) {
  std::string commands;
  for (const Marker& marker : markers) {
    commands += "printf '\\033[" + std::to_string(marker.row) + ";" +
                std::to_string(marker.column) + "H" + marker.text + "'; ";
  }
  return commands + "printf '\\033[1;1H'; ";
}

// The pane as it should look: the markers, and over them every cell the model touched.
std::vector<std::string> ExpectedPane(const console::ScreenModel& screen, int width, int height,
                                      const std::vector<Marker>& markers) {
  std::vector<std::vector<std::string>> cells(height, std::vector<std::string>(width, " "));
  for (const Marker& marker : markers) {
    for (std::size_t i = 0; i < marker.text.size(); ++i) {
      cells[marker.row - 1][marker.column - 1 + i] = std::string(1, marker.text[i]);
    }
  }
  for (int row = 1; row <= console::kScreenRows; ++row) {
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      if (screen.Touched(row, column)) {
        cells[row - 1][column - 1] = std::string(console::Cp437Glyph(screen.Cell(row, column)));
      }
    }
  }
  std::vector<std::string> rows;
  for (const auto& row_cells : cells) {
    std::string row;
    for (const std::string& cell : row_cells) row += cell;
    rows.push_back(TrimRight(row));
  }
  return rows;
}

struct PaneSize {
  int width;
  int height;
};

void PrintTo(const PaneSize& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}

class TerminalFormTest : public testing::TestWithParam<PaneSize> {};

TEST_P(TerminalFormTest, PaneShowsModelCellsAndCursor) {
  KORMAK_REQUIRE_TOOL("tmux");
  const auto [width, height] = GetParam();
  std::vector<Marker> markers = {{25, 61, "MARKER-25"}};
  if (width > console::kScreenColumns) markers.push_back({10, 85, "EAST"});
  if (height > console::kScreenRows) markers.push_back({height, 1, "SOUTH"});

  console::Console model;
  console_testing::ShowScreenScenario(model);
  const std::vector<std::string> expected = ExpectedPane(model.Screen(), width, height, markers);
  const std::pair<int, int> expected_cursor{model.Screen().CursorRow(),
                                            model.Screen().CursorColumn()};

  testing_support::TempDir dir;
  TmuxSession tmux(width, height);
  tmux.Start(MarkerCommands(markers) + ProbeCommand("screen", dir.path().string()));
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("ready"); })) << "the probe never got ready";
  EXPECT_EQ(dir.Read("ready"), "interactive");

  // tmux takes the probe's bytes in its own time; the last capture is the one judged.
  std::vector<std::string> shown;
  WaitUntil([&] {
    shown = tmux.Capture();
    return shown == expected && tmux.Cursor() == expected_cursor;
  });
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(shown[row], expected[row]) << "row " << row + 1;
  }
  EXPECT_EQ(tmux.Cursor(), expected_cursor);
  EXPECT_NE(shown[1].find("\u2022 \u2190"), std::string::npos)
      << "0x07 and 0x1B show as their glyphs";
  EXPECT_EQ(shown[24].substr(0, 17), "row 25 by program");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalFormTest,
                         testing::Values(PaneSize{80, 25}, PaneSize{100, 30}),
                         [](const testing::TestParamInfo<PaneSize>& param_info) {
                           return std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

class SmallTerminalTest : public testing::TestWithParam<PaneSize> {};

TEST_P(SmallTerminalTest, GetsPlainStream) {
  KORMAK_REQUIRE_TOOL("tmux");
  const auto [width, height] = GetParam();
  testing_support::TempDir dir;
  TmuxSession tmux(width, height);
  tmux.Start(ProbeCommand("stream", dir.path().string()));
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("ready"); })) << "the probe never got ready";

  std::vector<std::string> expected(height, "");
  expected[0] = "ALPHA";
  expected[1] = "BETA";
  std::vector<std::string> shown;
  WaitUntil([&] {
    shown = tmux.Capture();
    return shown == expected;
  });
  EXPECT_EQ(shown, expected) << "texts follow each other; the placement printed nothing";
  EXPECT_EQ(tmux.Cursor(), (std::pair<int, int>{2, 5}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallTerminalTest,
                         testing::Values(PaneSize{60, 20}, PaneSize{79, 25}, PaneSize{80, 24}),
                         [](const testing::TestParamInfo<PaneSize>& param_info) {
                           return std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

}  // namespace
