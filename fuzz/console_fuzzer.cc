// Fuzz target: the console fed a sequence of operations decoded from the input, in both its
// forms. After every operation the cursor lies within rows 1-25 and columns 1-80, every cell
// holds a blank or a code that was printed, and the plain stream got only what the operation
// may put there; a row printed at columns in one call leaves both forms as its pieces printed
// one by one do; at the end the terminal's bytes, replayed, show exactly the model.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_integer.h"
#include "console/row_text.h"
#include "console/terminal_view.h"
#include "fuzz/fuzz_require.h"
#include "tests/support/output_file.h"
#include "tests/support/recording_sink.h"
#include "tests/support/terminal_replay.h"

namespace {

using fuzz_support::Require;

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kCodes = 256;
// Columns asked for tabs range a little beyond the screen on both sides.
constexpr int kLowestTabColumn = -20;
// Between two operations the clock moves on by this much times an input byte, so that the
// view sometimes paints at once and sometimes holds changes back.
constexpr std::chrono::milliseconds kClockStep{5};
// Every cell is checked after this many operations and at the end; the cursor after each.
constexpr size_t kCellCheckInterval = 16;
// A row printed at columns has a first text and up to this many placed ones.
constexpr uint8_t kMostPlacedTexts = 3;

// Hands out the input's bytes; zeros once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ == size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<int32_t>(value);
  }
  std::string_view Text(size_t length) {
    length = std::min(length, size_ - at_);
    const std::string_view text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// `bytes` is `text`, or a line end and then `text`.
bool IsTextPerhapsOnNewLine(std::string_view bytes, std::string_view text) {
  if (bytes.starts_with(kLineEnd) && bytes.size() == kLineEnd.size() + text.size()) {
    bytes.remove_prefix(kLineEnd.size());
  }
  return bytes == text;
}

bool IsTabBlanks(std::string_view bytes, int column) {
  if (bytes.starts_with(kLineEnd)) bytes.remove_prefix(kLineEnd.size());
  return bytes.find_first_not_of(' ') == std::string_view::npos &&
         static_cast<int>(bytes.size()) <= std::max(column - 1, 0);
}

void CheckCursor(const console::ScreenModel& screen) {
  Require(screen.CursorRow() >= 1 && screen.CursorRow() <= console::kScreenRows &&
              screen.CursorColumn() >= 1 && screen.CursorColumn() <= console::kScreenColumns,
          "the cursor off the screen");
}

void CheckCells(const console::ScreenModel& screen, const std::array<bool, kCodes>& printed) {
  for (int row = 1; row <= console::kScreenRows; ++row) {
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      const uint8_t code = screen.Cell(row, column);
      // Code 0 is a cell never printed (a scroll moves such cells too); it shows as a blank.
      if (!screen.Touched(row, column)) {
        Require(code == 0, "a cell never written holds a code");
      } else {
        Require(code == 0 || code == console::kBlank || printed[code],
                "a cell holds a code never printed");
      }
    }
  }
}

// The two models hold the same cells, marks of cells written and cursor.
void CheckSameScreen(const console::ScreenModel& screen, const console::ScreenModel& pieces) {
  Require(
      screen.CursorRow() == pieces.CursorRow() && screen.CursorColumn() == pieces.CursorColumn(),
      "a row printed at columns left the cursor elsewhere than its pieces do");
  for (int row = 1; row <= console::kScreenRows; ++row) {
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      Require(screen.Cell(row, column) == pieces.Cell(row, column) &&
                  screen.Touched(row, column) == pieces.Touched(row, column),
              "a row printed at columns left other cells than its pieces do");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  // Declared first, so that it is closed only after the consoles that write to it.
  const testing_support::OutputFile terminal_file;
  auto now = std::chrono::steady_clock::time_point{};
  std::string stream_bytes;
  console::Console stream(std::make_unique<testing_support::RecordingSink>(stream_bytes));
  console::Console terminal(
      std::make_unique<console::TerminalView>(terminal_file.fd(), [&now] { return now; }));
  // Given every operation too, but a row printed at columns as its pieces, one by one.
  const testing_support::OutputFile pieces_file;
  std::string stream_pieces_bytes;
  console::Console stream_pieces(
      std::make_unique<testing_support::RecordingSink>(stream_pieces_bytes));
  console::Console pieces(
      std::make_unique<console::TerminalView>(pieces_file.fd(), [&now] { return now; }));
  std::vector<console::PlacedText> placed_texts;
  std::array<bool, kCodes> printed{};
  size_t operations = 0;

  while (!input.empty()) {
    const uint8_t operation = input.Byte();
    now += kClockStep * (operation >> 4);
    stream_bytes.clear();
    stream_pieces_bytes.clear();
    // The stream form keeps no model: the screen is the terminal's.
    const console::ScreenModel& screen = terminal.Screen();
    const int row_before = screen.CursorRow();
    const int column_before = screen.CursorColumn();
    switch (operation % 7) {
      case 0: {
        const std::string row25(screen.Row(console::kScreenRows));
        stream.Clear();
        terminal.Clear();
        stream_pieces.Clear();
        pieces.Clear();
        Require(stream_bytes.empty(), "clearing put bytes into the stream");
        Require(screen.Row(console::kScreenRows) == row25, "clearing changed row 25");
        break;
      }
      case 1: {
        const int row = static_cast<int8_t>(input.Byte());
        const int column = static_cast<int8_t>(input.Byte());
        const bool placed = stream.PlaceCursor(row, column);
        Require(placed == terminal.PlaceCursor(row, column), "the two forms placed differently");
        stream_pieces.PlaceCursor(row, column);
        pieces.PlaceCursor(row, column);
        Require(stream_bytes.empty(), "a cursor placement put bytes into the stream");
        const bool inside = row >= 1 && row <= console::kScreenRows && column >= 1 &&
                            column <= console::kScreenColumns;
        Require(placed == inside, "a placement inside failed or one outside succeeded");
        Require(placed ? screen.CursorRow() == row && screen.CursorColumn() == column
                       : screen.CursorRow() == row_before && screen.CursorColumn() == column_before,
                "the cursor is not where the placement left it");
        break;
      }
      case 2: {
        const std::string_view text = input.Text(input.Byte());
        for (char c : text) printed[static_cast<uint8_t>(c)] = true;
        stream.Print(text);
        terminal.Print(text);
        stream_pieces.Print(text);
        pieces.Print(text);
        Require(IsTextPerhapsOnNewLine(stream_bytes, text), "printing streamed other bytes");
        break;
      }
      case 3:
        stream.EndLine();
        terminal.EndLine();
        stream_pieces.EndLine();
        pieces.EndLine();
        Require(stream_bytes == kLineEnd, "a line end streamed other bytes");
        break;
      case 4: {
        const int column = kLowestTabColumn + input.Byte();
        stream.TabTo(column);
        terminal.TabTo(column);
        stream_pieces.TabTo(column);
        pieces.TabTo(column);
        Require(IsTabBlanks(stream_bytes, column), "a tab streamed other bytes");
        break;
      }
      case 5: {
        const int32_t value = input.Word();
        const std::string text(console::ConsoleIntegerText(value).View());
        for (char c : text) printed[static_cast<uint8_t>(c)] = true;
        stream.PrintInteger(value);
        terminal.PrintInteger(value);
        stream_pieces.PrintInteger(value);
        pieces.PrintInteger(value);
        Require(IsTextPerhapsOnNewLine(stream_bytes, text), "an integer streamed other bytes");
        break;
      }
      case 6: {
        const std::string_view first = input.Text(input.Byte());
        placed_texts.clear();
        const uint8_t count = input.Byte() % (kMostPlacedTexts + 1);
        for (uint8_t i = 0; i < count; ++i) {
          const int column = kLowestTabColumn + input.Byte();
          placed_texts.push_back({input.Text(input.Byte()), column});
        }
        for (char c : first) printed[static_cast<uint8_t>(c)] = true;
        for (const console::PlacedText& piece : placed_texts) {
          for (char c : piece.text) printed[static_cast<uint8_t>(c)] = true;
        }
        stream.PrintAtColumns(first, placed_texts);
        terminal.PrintAtColumns(first, placed_texts);
        for (console::Console* by_pieces : {&stream_pieces, &pieces}) {
          by_pieces->Print(first);
          for (const console::PlacedText& piece : placed_texts) {
            by_pieces->TabTo(piece.column);
            by_pieces->Print(piece.text);
          }
        }
        Require(stream_bytes == stream_pieces_bytes,
                "a row printed at columns streamed other bytes than its pieces do");
        CheckSameScreen(screen, pieces.Screen());
        break;
      }
    }
    CheckCursor(screen);
    if (++operations % kCellCheckInterval == 0) CheckCells(screen, printed);
  }
  CheckCells(terminal.Screen(), printed);

  terminal.Flush();
  const testing_support::TerminalReplay replay =
      testing_support::ReplayTerminal(terminal_file.Contents());
  Require(replay.fault().empty(), replay.fault().c_str());
  const std::string difference = testing_support::DifferenceFromScreen(replay, terminal.Screen());
  Require(difference.empty(), difference.c_str());
  return 0;
}
