#include "tests/fault/terminal_replay.h"

#include <cstdint>
#include <optional>

#include "console/cp437.h"

namespace fault_tests {
namespace {

constexpr char kEscape = '\x1b';
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;

// The next code point of `bytes` from `at` (advanced past it), or nothing when the bytes
// there are no well-formed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view bytes, size_t& at) {
  const auto lead = static_cast<uint8_t>(bytes[at]);
  size_t length = 1;
  char32_t value = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    return std::nullopt;
  }
  if (at + length > bytes.size()) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(bytes[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  at += length;
  return value;
}

// A decimal number of `bytes` from `at` (advanced past it); nothing when there is no digit.
std::optional<int> NextNumber(std::string_view bytes, size_t& at) {
  const size_t start = at;
  int value = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 4) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

// Moves the replay's cursor by the sequence at `at` (on its ESC); false when it is none.
bool ApplyCursorMove(std::string_view bytes, size_t& at, TerminalReplay& replay) {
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
  replay.row = *row;
  replay.column = *column;
  return true;
}

bool IsPrintable(char32_t code_point) {
  return code_point >= kFirstPrintable && code_point != kDelete &&
         !(code_point > kDelete && code_point <= kLastC1Control);
}

}  // namespace

TerminalReplay ReplayTerminal(std::string_view bytes) {
  TerminalReplay replay;
  size_t at = 0;
  while (at < bytes.size() && replay.fault.empty()) {
    const size_t start = at;
    if (bytes[at] == kEscape) {
      if (!ApplyCursorMove(bytes, at, replay)) {
        replay.fault =
            "an escape sequence other than a cursor move at byte " + std::to_string(start);
      }
      continue;
    }
    const std::optional<char32_t> code_point = NextCodePoint(bytes, at);
    if (!code_point || !IsPrintable(*code_point)) {
      replay.fault = "a control or malformed byte at byte " + std::to_string(start);
    } else if (replay.row == 0 || replay.column > console::kScreenColumns) {
      // After the last column terminals differ, so a glyph there needs a cursor move first.
      replay.fault = "a glyph written without a known cursor at byte " + std::to_string(start);
    } else {
      replay.cells[replay.row - 1][replay.column - 1] = *code_point;
      ++replay.column;
    }
  }
  return replay;
}

std::string DifferenceFromScreen(const TerminalReplay& replay, const console::ScreenModel& screen) {
  for (int row = 1; row <= console::kScreenRows; ++row) {
    for (int column = 1; column <= console::kScreenColumns; ++column) {
      if (!screen.Touched(row, column)) continue;
      const std::string_view glyph = console::Cp437Glyph(screen.Cell(row, column));
      size_t at = 0;
      if (NextCodePoint(glyph, at) != replay.cells[row - 1][column - 1]) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column) +
               " does not show its cell";
      }
    }
  }
  if (replay.row != screen.CursorRow() || replay.column != screen.CursorColumn()) {
    return "the terminal's cursor is not on the model's";
  }
  return "";
}

}  // namespace fault_tests
