#include "tests/support/terminal_replay.h"

#include <optional>

#include "console/cp437.h"
#include "tests/support/utf8.h"

namespace testing_support {
namespace {

constexpr char kEscape = '\x1b';
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;

// A decimal number of `bytes` from `at` (advanced past it); nothing when there is no digit.
std::optional<int> NextNumber(std::string_view bytes, std::size_t& at) {
  const std::size_t start = at;
  int value = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 4) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

bool IsPrintable(char32_t code_point) {
  return code_point >= kFirstPrintable && code_point != kDelete &&
         !(code_point > kDelete && code_point <= kLastC1Control);
}

}  // namespace

// Moves the cursor by the sequence at `at` (on its ESC); false when it is none.
bool TerminalReplay::ApplyCursorMove(std::string_view bytes, std::size_t& at) {
  ++at;
  if (at >= bytes.size() || bytes[at] != '[') return false;
  ++at;
  const std::optional<int> row = NextNumber(bytes, at);
  if (!row || at >= bytes.size() || bytes[at] != ';') return false;
  ++at;
  const std::optional<int> column = NextNumber(bytes, at);
  if (!column || at >= bytes.size() || bytes[at] != 'H') return false;
  ++at;
  if (*row < 1 || *row > console::kScreenRows || *column < 1 || *column > console::kScreenColumns) {
    return false;
  }
  row_ = *row;
  column_ = *column;
  return true;
}

void TerminalReplay::Feed(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && fault_.empty()) {
    const std::string place = std::to_string(fed_ + at);
    if (bytes[at] == kEscape) {
      if (!ApplyCursorMove(bytes, at)) {
        fault_ = "an escape sequence other than a cursor move at byte " + place;
      }
      continue;
    }
    const std::optional<char32_t> code_point = NextCodePoint(bytes, at);
    if (!code_point || !IsPrintable(*code_point)) {
      fault_ = "a control or malformed byte at byte " + place;
    } else if (row_ == 0 || column_ > console::kScreenColumns) {
      // After the last column terminals differ, so a glyph there needs a cursor move first.
      fault_ = "a glyph written without a known cursor at byte " + place;
    } else {
      cells_[row_ - 1][column_ - 1] = *code_point;
      ++column_;
      ++glyphs_written_;
    }
  }
  fed_ += bytes.size();
}

TerminalReplay ReplayTerminal(std::string_view bytes) {
  TerminalReplay replay;
  replay.Feed(bytes);
  return replay;
}

std::string DifferenceFromScreen(const TerminalReplay& replay, const console::ScreenModel& screen) {
  for (int row = 1; row <= console::kScreenRows; ++row) {
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      if (!screen.Touched(row, column)) continue;
      if (OnlyCodePoint(console::Cp437Glyph(screen.Cell(row, column))) !=
          replay.Cell(row, column)) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column) +
               " does not show its cell";
      }
    }
  }
  if (replay.row() != screen.CursorRow() || replay.column() != screen.CursorColumn()) {
    return "the terminal's cursor is not on the model's";
  }
  return "";
}

}  // namespace testing_support
