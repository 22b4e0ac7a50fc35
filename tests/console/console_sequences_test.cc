// Operation sequences against the screen they leave and the exact bytes of the plain stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/stream_output.h"
#include "tests/support/output_file.h"

namespace {

using console::Console;
using console::kScreenColumns;
using console::kScreenRows;
using console::kWindowRows;

struct Op {
  enum Kind { kClear, kPlace, kPlaceFails, kPrint, kEndLine, kTab, kInteger };
  Kind kind;
  std::string text;
  int first = 0;
  int second = 0;
};

Op Cls() {
  return {Op::kClear, "", 0, 0};
}
Op At(int row, int column) {
  return {Op::kPlace, "", row, column};
}
Op NotAt(int row, int column) {
  return {Op::kPlaceFails, "", row, column};
}
Op Txt(std::string text) {
  return {Op::kPrint, std::move(text), 0, 0};
}
Op Nl() {
  return {Op::kEndLine, "", 0, 0};
}
Op Tab(int column) {
  return {Op::kTab, "", column, 0};
}
Op Num(int32_t value) {
  return {Op::kInteger, "", value, 0};
}

std::string R(int count, char code) {
  return std::string(static_cast<std::size_t>(count), code);
}

std::vector<Op> Join(std::vector<Op> head, const std::vector<Op>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// One mark on rows 1, 2, 23, 24 and 25, to follow rows through scrolling.
const std::vector<Op> kRowMarks = {At(1, 1), Txt("A"),  At(2, 1), Txt("B"),  At(23, 1),
                                   Txt("W"), At(24, 1), Txt("X"), At(25, 1), Txt("Y")};
const std::string kRowMarksStream = "ABWXY";

struct SequenceCase {
  const char* name;
  std::vector<Op> ops;
  // Rows whose start differs from the cleared screen; the rest of such a row, and every other
  // row, is as Clear left it (blank on rows 1-24, never written on row 25).
  std::vector<std::pair<int, std::string>> rows;
  int cursor_row;
  int cursor_column;
  std::string stream;
};

void PrintTo(const SequenceCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

std::string ExpectedRow(const SequenceCase& test_case, int row) {
  std::string expected(kScreenColumns, row <= kWindowRows ? ' ' : '\0');
  for (const auto& [number, text] : test_case.rows) {
    if (number == row) expected.replace(0, text.size(), text);
  }
  return expected;
}

void Apply(Console& console, const Op& op) {
  switch (op.kind) {
    case Op::kClear:
      console.Clear();
      break;
    case Op::kPlace:
      EXPECT_TRUE(console.PlaceCursor(op.first, op.second)) << op.first << "," << op.second;
      break;
    case Op::kPlaceFails:
      EXPECT_FALSE(console.PlaceCursor(op.first, op.second)) << op.first << "," << op.second;
      break;
    case Op::kPrint:
      console.Print(op.text);
      break;
    case Op::kEndLine:
      console.EndLine();
      break;
    case Op::kTab:
      console.TabTo(op.first);
      break;
    case Op::kInteger:
      console.PrintInteger(op.first);
      break;
  }
}

const std::string kBanner = "Korvex v1.1";
const std::string kSecondBanner = "Re-index planner for file areas";
const std::string kHeaderRow = "File Areas Needing Re-Indexing" + R(12, ' ') + "List File Stamp" +
                               R(5, ' ') + "Index File Stamp";
const std::string kRuleRow = R(39, '-') + "  " + R(17, '-') + "    " + R(17, '-');
const std::string kAreaRow =
    "Area One" + R(33, ' ') + "01-02-99 13:05:20" + "    " + "01-01-99 10:00:00";

const std::vector<Op> kRunStart = {Cls(),   Txt(kBanner),
                                   Nl(),    Txt(kSecondBanner),
                                   Nl(),    Txt(""),
                                   Nl(),    Txt("File Areas Needing Re-Indexing"),
                                   Tab(43), Txt("List File Stamp"),
                                   Tab(63), Txt("Index File Stamp"),
                                   Nl(),    Txt(R(39, '-')),
                                   Tab(42), Txt(R(17, '-')),
                                   Tab(63), Txt(R(17, '-')),
                                   Nl()};
const std::string kRunStartStream =
    kBanner + "\r\n" + kSecondBanner + "\r\n\r\n" + kHeaderRow + "\r\n" + kRuleRow + "\r\n";

const std::vector<Op> kAreaRowOps = {At(6, 1), Txt("Area One"),
                                     Tab(42),  Txt("01-02-99 13:05:20"),
                                     Tab(63),  Txt("01-01-99 10:00:00")};
const std::string kAreaRowStream =
    "Area One" + R(33, ' ') + "01-02-99 13:05:20" + "    " + "01-01-99 10:00:00";

const std::vector<SequenceCase> kSequences = {
    // The fit rule and wrapping.
    {"TextEndingInColumn80LeavesCursorThere",
     {At(1, 75), Txt("ABCDEF")},
     {{1, R(74, ' ') + "ABCDEF"}},
     1,
     80,
     "ABCDEF"},
    {"NextCharacterAfterColumn80StartsNewLine",
     {At(1, 75), Txt("ABCDEF"), Txt("G")},
     {{1, R(74, ' ') + "ABCDEF"}, {2, "G"}},
     2,
     2,
     "ABCDEFG"},
    {"TextLongerThanRestOfLineStartsNewLine",
     {At(1, 75), Txt("ABCDEFG")},
     {{2, "ABCDEFG"}},
     2,
     8,
     "ABCDEFG"},
    {"TextLongerThanLineWrapsAtColumn80",
     {Txt(R(85, 'a'))},
     {{1, R(80, 'a')}, {2, R(5, 'a')}},
     2,
     6,
     R(85, 'a')},
    {"StreamCountsFitFromItsLastLineEnd",
     {Txt("ab"), Txt(R(80, 'c')), Txt("d")},
     {{1, "ab"}, {2, R(80, 'c')}, {3, "d"}},
     3,
     2,
     "ab\r\n" + R(80, 'c') + "\r\nd"},
    {"EmptyTextAlwaysFits",
     {Txt(R(80, 'x')), Txt(""), Nl(), Txt(R(85, 'y')), Txt(""), Nl()},
     {{1, R(80, 'x')}, {2, R(80, 'y')}, {3, R(5, 'y')}},
     4,
     1,
     R(80, 'x') + "\r\n" + R(85, 'y') + "\r\n"},
    // What ends a pending wrap and what does not.
    {"LineEndCancelsPendingWrap",
     {Txt(R(80, 'x')), Nl(), Txt("y")},
     {{1, R(80, 'x')}, {2, "y"}},
     2,
     2,
     R(80, 'x') + "\r\ny"},
    {"PlacementCancelsPendingWrap",
     {Txt(R(80, 'x')), At(5, 5), Txt("y")},
     {{1, R(80, 'x')}, {5, "    y"}},
     5,
     6,
     R(80, 'x') + "\r\ny"},
    {"FailedPlacementKeepsPendingWrap",
     {Txt(R(80, 'x')), NotAt(26, 1), Txt("y")},
     {{1, R(80, 'x')}, {2, "y"}},
     2,
     2,
     R(80, 'x') + "\r\ny"},
    {"FailedPlacementsPrintFromWhereCursorWas",
     {Txt("ab"), NotAt(0, 1), NotAt(26, 1), NotAt(1, 0), NotAt(1, 81), NotAt(-1, -1), Txt("c")},
     {{1, "abc"}},
     1,
     4,
     "abc"},
    // Tabs.
    {"TabForwardOverwritesWithBlanks",
     {Txt(R(20, '#')), At(1, 1), Txt("ab"), Tab(10), Txt("X")},
     {{1, "ab       X" + R(10, '#')}},
     1,
     11,
     R(20, '#') + "ab\r\n" + R(9, ' ') + "X"},
    {"TabToCursorColumnDoesNothing",
     {Txt(R(20, '#')), At(1, 10), Tab(10), Txt("X")},
     {{1, R(9, '#') + "X" + R(10, '#')}},
     1,
     11,
     R(20, '#') + "\r\n" + R(9, ' ') + "X"},
    {"TabToStreamColumnDoesNothing",
     {Txt("abcd"), Tab(5), Txt("X")},
     {{1, "abcdX"}},
     1,
     6,
     "abcdX"},
    {"TabBackStartsNewLine",
     {Txt("abcdefghijkl"), Tab(5), Txt("X")},
     {{1, "abcdefghijkl"}, {2, "    X"}},
     2,
     6,
     "abcdefghijkl\r\n    X"},
    {"TabTo80WithPendingWrapDoesNothing",
     {Txt(R(80, 'x')), Tab(80), Txt("y")},
     {{1, R(80, 'x')}, {2, "y"}},
     2,
     2,
     R(80, 'x') + "\r\n" + R(79, ' ') + "y"},
    {"TabBeyondScreenBlanksRestOfRowAndStreamsEveryBlank",
     {Txt("ab"), Tab(200), Txt("X")},
     {{1, "ab"}, {2, "X"}},
     2,
     2,
     "ab" + R(197, ' ') + "\r\nX"},
    {"TabTo81BlanksRestOfRowAndLeavesWrapPending",
     {Txt("ab"), Tab(81), Txt("X")},
     {{1, "ab"}, {2, "X"}},
     2,
     2,
     "ab" + R(78, ' ') + "\r\nX"},
    // A whole row of blanks in the stream is one piece, one more is two.
    {"TabOverEightyColumnsFromColumn1",
     {Tab(81), Txt("X")},
     {{2, "X"}},
     2,
     2,
     R(80, ' ') + "\r\nX"},
    {"TabOverEightyOneColumnsFromColumn1",
     {Tab(82), Txt("X")},
     {{2, "X"}},
     2,
     2,
     R(81, ' ') + "\r\nX"},
    {"TabBackFromPendingWrapStartsNewLine",
     {Txt(R(80, 'x')), Tab(79), Txt("y")},
     {{1, R(80, 'x')}, {2, R(78, ' ') + "y"}},
     2,
     80,
     R(80, 'x') + "\r\n" + R(78, ' ') + "y"},
    // Integers.
    {"IntegersInConsoleNumberForm",
     {Txt("Count:"), Num(3), Num(-3), Num(0), Nl(), Num(INT32_MIN), Num(INT32_MAX)},
     {{1, "Count: 3 -3  0 "}, {2, "-2147483648  2147483647 "}},
     2,
     25,
     "Count: 3 -3  0 \r\n-2147483648  2147483647 "},
    {"IntegerIsOneTextUnderFitRule",
     {At(1, 70), Num(INT32_MIN)},
     {{2, "-2147483648 "}},
     2,
     13,
     "-2147483648 "},
    // Scrolling: rows 1-24 move, row 25 stays.
    {"LineEndAboveRow24DoesNotScroll",
     Join(kRowMarks, {At(23, 1), Nl()}),
     {{1, "A"}, {2, "B"}, {23, "W"}, {24, "X"}, {25, "Y"}},
     24,
     1,
     kRowMarksStream + "\r\n"},
    {"LineEndOnRow24Scrolls",
     Join(kRowMarks, {At(24, 5), Nl()}),
     {{1, "B"}, {22, "W"}, {23, "X"}, {25, "Y"}},
     24,
     1,
     kRowMarksStream + "\r\n"},
    {"LineEndOnRow25ScrollsAndLeavesCursorOnRow24",
     Join(kRowMarks, {At(25, 3), Nl()}),
     {{1, "B"}, {22, "W"}, {23, "X"}, {25, "Y"}},
     24,
     1,
     kRowMarksStream + "\r\n"},
    {"WrapOnRow24Scrolls",
     Join(kRowMarks, {At(24, 1), Txt(R(82, 'w'))}),
     {{1, "B"}, {22, "W"}, {23, R(80, 'w')}, {24, "ww"}, {25, "Y"}},
     24,
     3,
     kRowMarksStream + "\r\n" + R(82, 'w')},
    {"PrintOnRow25ThenWrapScrollsRowsAbove",
     Join(kRowMarks, {At(25, 78), Txt("abc"), Txt("d")}),
     {{1, "B"}, {22, "W"}, {23, "X"}, {24, "d"}, {25, "Y" + R(76, '\0') + "abc"}},
     24,
     2,
     kRowMarksStream + "abcd"},
    {"FitRuleOnRow25Scrolls",
     Join(kRowMarks, {At(25, 75), Txt("abcdefgh")}),
     {{1, "B"}, {22, "W"}, {23, "X"}, {24, "abcdefgh"}, {25, "Y"}},
     24,
     9,
     kRowMarksStream + "abcdefgh"},
    {"TabBackOnRow24Scrolls",
     Join(kRowMarks, {At(24, 20), Tab(5)}),
     {{1, "B"}, {22, "W"}, {23, "X"}, {25, "Y"}},
     24,
     5,
     kRowMarksStream + "\r\n    "},
    {"ClearKeepsRow25", Join(kRowMarks, {Cls()}), {{25, "Y"}}, 1, 1, kRowMarksStream},
    // The run's own sequence: banner, header, an area row to column 79, then 79 blanks.
    {"RunHeaderAndAreaRow",
     Join(kRunStart, kAreaRowOps),
     {{1, kBanner}, {2, kSecondBanner}, {4, kHeaderRow}, {5, kRuleRow}, {6, kAreaRow}},
     6,
     80,
     kRunStartStream + kAreaRowStream},
    {"BlanksAfterAreaRowStartNewLineAndBlankNextRow",
     Join(Join(Join(kRunStart, {At(7, 1), Txt(R(80, 'S'))}), kAreaRowOps), {Txt(R(79, ' '))}),
     {{1, kBanner},
      {2, kSecondBanner},
      {4, kHeaderRow},
      {5, kRuleRow},
      {6, kAreaRow},
      {7, R(79, ' ') + "S"}},
     7,
     80,
     kRunStartStream + R(80, 'S') + "\r\n" + kAreaRowStream + "\r\n" + R(79, ' ')},
};

class ConsoleSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(ConsoleSequenceTest, StreamBytes) {
  const SequenceCase& test_case = GetParam();
  testing_support::OutputFile stream;
  {
    Console console(std::make_unique<console::StreamOutput>(stream.fd()));
    console.Clear();
    for (const Op& op : test_case.ops) Apply(console, op);
    console.Flush();
  }
  EXPECT_EQ(stream.Contents(), test_case.stream);
}

TEST_P(ConsoleSequenceTest, ScreenAndCursor) {
  const SequenceCase& test_case = GetParam();
  Console console;
  console.Clear();
  for (const Op& op : test_case.ops) Apply(console, op);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(console.Screen().Row(row), ExpectedRow(test_case, row)) << "row " << row;
  }
  EXPECT_EQ(console.Screen().CursorRow(), test_case.cursor_row);
  EXPECT_EQ(console.Screen().CursorColumn(), test_case.cursor_column);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ConsoleSequenceTest, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<SequenceCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

struct IntegerCase {
  int32_t value;
  const char* text;
};

class ConsoleIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ConsoleIntegerTest, SignOrBlankDigitsAndTrailingBlankOnScreenAndInStream) {
  const std::string text = GetParam().text;
  Console screen;
  screen.Clear();
  screen.PrintInteger(GetParam().value);
  EXPECT_EQ(screen.Screen().Row(1), text + std::string(kScreenColumns - text.size(), ' '));
  EXPECT_EQ(screen.Screen().CursorColumn(), 1 + static_cast<int>(text.size()));
  testing_support::OutputFile stream;
  {
    Console console(std::make_unique<console::StreamOutput>(stream.fd()));
    console.Clear();
    console.PrintInteger(GetParam().value);
  }
  EXPECT_EQ(stream.Contents(), text);
}

INSTANTIATE_TEST_SUITE_P(Values, ConsoleIntegerTest,
                         testing::Values(IntegerCase{3, " 3 "}, IntegerCase{-3, "-3 "},
                                         IntegerCase{0, " 0 "}, IntegerCase{10, " 10 "},
                                         IntegerCase{-100, "-100 "},
                                         IntegerCase{INT32_MIN, "-2147483648 "},
                                         IntegerCase{INT32_MAX, " 2147483647 "}));

}  // namespace
