// The screen model's own contract: failed placements change nothing, which cells count as
// written, and the number form.
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using console::ScreenModel;

struct Position {
  int row;
  int column;
};

class PlacementTest : public testing::TestWithParam<Position> {};

TEST_P(PlacementTest, OutsideScreenFailsAndChangesNothing) {
  ScreenModel screen;
  screen.Clear();
  screen.Print("abc");
  const uint64_t version = screen.Version();

  EXPECT_FALSE(screen.PlaceCursor(GetParam().row, GetParam().column));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 4);
  EXPECT_EQ(screen.Version(), version);
}

INSTANTIATE_TEST_SUITE_P(Outside, PlacementTest,
                         testing::Values(Position{0, 1}, Position{26, 1}, Position{1, 0},
                                         Position{1, 81}, Position{-1, 40}, Position{0, 0},
                                         Position{26, 81}, Position{INT32_MAX, INT32_MIN}));

TEST(ScreenModelTest, CornersOfScreenCanBePlaced) {
  ScreenModel screen;
  for (const Position corner :
       {Position{1, 1}, Position{1, 80}, Position{25, 1}, Position{25, 80}}) {
    EXPECT_TRUE(screen.PlaceCursor(corner.row, corner.column));
    EXPECT_EQ(screen.CursorRow(), corner.row);
    EXPECT_EQ(screen.CursorColumn(), corner.column);
  }
}

// The terminal view leaves untouched cells alone, so what counts as written matters.
TEST(ScreenModelTest, OnlyWrittenCellsAreTouched) {
  ScreenModel screen;
  EXPECT_FALSE(screen.Touched(1, 1));
  EXPECT_FALSE(screen.Touched(25, 80));

  screen.PlaceCursor(25, 10);
  screen.Print("ab");
  EXPECT_TRUE(screen.Touched(25, 10));
  EXPECT_TRUE(screen.Touched(25, 11));
  EXPECT_FALSE(screen.Touched(25, 9));
  EXPECT_FALSE(screen.Touched(25, 12));
  EXPECT_FALSE(screen.Touched(1, 1));

  screen.Clear();
  EXPECT_TRUE(screen.Touched(1, 1));
  EXPECT_TRUE(screen.Touched(24, 80));
  EXPECT_FALSE(screen.Touched(25, 1));
  EXPECT_EQ(screen.Cell(25, 10), 'a');
}

// A view reads the marks a row at a time: they must be the cell-by-cell ones, row 25 included.
TEST(ScreenModelTest, TouchedRowHoldsEachCellsMark) {
  ScreenModel screen;
  auto expect_rows_agree = [&screen](const char* state) {
    for (int row = 1; row <= console::kScreenRows; ++row) {
      const auto marks = screen.TouchedRow(row);
      for (int column = 1; column <= console::kScreenColumns; ++column) {
        EXPECT_EQ(marks[column - 1], screen.Touched(row, column))
            << state << ": row " << row << ", column " << column;
      }
    }
  };
  screen.PlaceCursor(3, 7);
  screen.Print("abc");
  screen.PlaceCursor(25, 78);
  screen.Print("xyz");
  expect_rows_agree("written before any clear");
  EXPECT_TRUE(screen.TouchedRow(3)[6]);
  EXPECT_FALSE(screen.TouchedRow(3)[5]);
  EXPECT_TRUE(screen.TouchedRow(25)[79]);
  EXPECT_FALSE(screen.TouchedRow(24)[79]);

  screen.PlaceCursor(24, 1);
  screen.EndLine();
  expect_rows_agree("after a scroll");
  EXPECT_FALSE(screen.TouchedRow(25)[0]);
}

// A print or a tab marks exactly the cells it wrote on a row not yet touched all over (row 25
// always, the window until a clear or a scroll), and leaves every mark set on a touched row.
struct MarkingCase {
  const char* name;
  enum Before { kNothing, kClear, kScroll } before;
  int row;
};

class MarkingTest : public testing::TestWithParam<MarkingCase> {};

TEST_P(MarkingTest, PrintAndTabMarkWhatTheyWrite) {
  const MarkingCase& test_case = GetParam();
  ScreenModel screen;
  if (test_case.before == MarkingCase::kClear) screen.Clear();
  if (test_case.before == MarkingCase::kScroll) {
    screen.PlaceCursor(console::kWindowRows, 1);
    screen.EndLine();
  }
  ASSERT_TRUE(screen.PlaceCursor(test_case.row, 10));
  screen.Print("ab");
  screen.TabTo(15);
  screen.Print("c");

  const bool whole_row =
      test_case.before != MarkingCase::kNothing && test_case.row <= console::kWindowRows;
  for (int column = 1; column <= console::kScreenColumns; ++column) {
    const bool written = column >= 10 && column <= 15;
    EXPECT_EQ(screen.Touched(test_case.row, column), whole_row || written) << "column " << column;
  }
  EXPECT_EQ(screen.Row(test_case.row).substr(9, 6), "ab   c");
  EXPECT_EQ(screen.CursorColumn(), 16);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MarkingTest,
    testing::Values(MarkingCase{"WindowRowBeforeAnyClear", MarkingCase::kNothing, 3},
                    MarkingCase{"Row25BeforeAnyClear", MarkingCase::kNothing, 25},
                    MarkingCase{"WindowRowAfterClear", MarkingCase::kClear, 3},
                    MarkingCase{"Row25AfterClear", MarkingCase::kClear, 25},
                    MarkingCase{"Row24AfterScroll", MarkingCase::kScroll, 24},
                    MarkingCase{"Row25AfterScroll", MarkingCase::kScroll, 25}),
    [](const testing::TestParamInfo<MarkingCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(ScreenModelTest, ScrollingTouchesWindowButNotRow25) {
  ScreenModel screen;
  screen.PlaceCursor(24, 1);
  screen.EndLine();
  EXPECT_TRUE(screen.Touched(1, 1));
  EXPECT_TRUE(screen.Touched(24, 80));
  EXPECT_EQ(screen.Cell(24, 80), console::kBlank);
  EXPECT_FALSE(screen.Touched(25, 1));
}

TEST(ScreenModelTest, EveryByteIsKeptAsItsCode) {
  ScreenModel screen;
  std::string all_codes;
  for (int code = 0; code < 256; ++code) all_codes.push_back(static_cast<char>(code));
  screen.Print(all_codes);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(screen.Cell(1 + code / 80, 1 + code % 80), code) << "code " << code;
  }
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 17);
}

TEST(ScreenModelTest, VersionCountsChanges) {
  ScreenModel screen;
  uint64_t version = screen.Version();
  auto changed = [&] {
    const bool moved = screen.Version() != version;
    version = screen.Version();
    return moved;
  };
  screen.Clear();
  EXPECT_TRUE(changed());
  screen.Print("x");
  EXPECT_TRUE(changed());
  screen.EndLine();
  EXPECT_TRUE(changed());
  screen.TabTo(5);
  EXPECT_TRUE(changed());
  screen.PlaceCursor(3, 3);
  EXPECT_TRUE(changed());
}

}  // namespace
