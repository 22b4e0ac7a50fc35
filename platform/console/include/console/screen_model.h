// The 80x25 PC text screen as cells and a cursor, with its print, tab, line-end and scroll
// rules. Does no I/O, so tests drive it directly.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/fit_rule.h"
#include "console/screen_size.h"

namespace console {

constexpr uint8_t kBlank = 0x20;

class ScreenModel {
 public:
  // Rows 1 to 24 blank, the cursor on row 1, column 1.
  void Clear();
  // Rows 1-25, columns 1-80; anything else fails and changes nothing.
  bool PlaceCursor(int row, int column);
  // Whether the cell lies on the screen, where a placement can put the cursor.
  static bool OnScreen(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  }
  void Print(std::string_view text);
  void EndLine();
  void TabTo(int column);
  // Whether a text of `length` printed now begins in column 1: where the cursor stands, or on
  // the new line the print starts.
  bool PrintBeginsLine(std::size_t length) const;
  // Ends the line unless the cursor stands in column 1, where a print that begins a line starts.
  void BeginLine();

  // Rows and columns count from 1.
  uint8_t Cell(int row, int column) const;
  // Whether anything was ever written to the cell (by print, clear or scroll).
  bool Touched(int row, int column) const;
  // The row as text, 80 characters.
  std::string_view Row(int row) const;
  // Touched() for each of the row's 80 cells, for a view that goes through a whole row.
  std::span<const bool, kScreenColumns> TouchedRow(int row) const;
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  // Counts every change of cells or cursor, so a view can tell that it has something to paint.
  uint64_t Version() const { return version_; }

 private:
  // Writes the text from the cursor on as PutCharacter does, for a text that wraps or a row
  // whose cells are not all touched yet.
  void PrintFromCursor(std::string_view text);
  // TabTo for what its inline form leaves: a tab back, beyond the row, or from a pending wrap.
  void TabByRules(int column);
  // Writes one character at the cursor, ending the line first when a wrap is pending.
  void PutCharacter(char code);
  // Whether `length` characters go into the cursor's row from the cursor on, with no wrap
  // pending.
  bool RunFits(size_t length) const;
  // RunFits, on a row whose cells are all touched already: the run is written as it stands.
  bool RunWritesInPlace(size_t length) const;
  // The cursor's cell in `cells_`.
  char* CursorCell();
  // Puts the cursor on `row`, keeping its slot with it.
  void MoveCursorToRow(int row);
  // Marks the `length` cells from the cursor, just written, as touched and moves the cursor past
  // them, as that many PutCharacter calls would.
  void AdvanceOverRun(size_t length);
  // Moves the cursor past `length` cells just written, as that many PutCharacter calls would.
  void MovePastRun(size_t length);
  // Rows 2-24 move up one row; row 24 becomes blank; row 25 stays.
  void ScrollWindow();

  // Where row `row` (1-25) is kept: the window's rows turn round when it scrolls.
  int Slot(int row) const;

  std::array<std::array<char, kScreenColumns>, kScreenRows> cells_{};
  std::array<std::array<bool, kScreenColumns>, kScreenRows> touched_{};
  int window_top_ = 0;  // the slot of row 1
  // Every cell of rows 1-24 was written (by a clear or a scroll) and so stays touched.
  bool window_touched_ = false;
  int cursor_row_ = 1;
  // Slot(cursor_row_), kept by MoveCursorToRow: every print and tab writes to that row.
  int cursor_slot_ = 0;
  // Every cell of the cursor's row is touched, so a print sets no marks; kept by
  // MoveCursorToRow, which Clear and a scroll call once they have touched the window.
  bool cursor_row_touched_ = false;
  int cursor_column_ = 1;
  // After a character in column 80 the cursor stays there; the next character starts a new line.
  bool wrap_pending_ = false;
  uint64_t version_ = 0;
};

// Defined here, as the report makes them for every area: a text or a tab that stays within the
// cursor's row is one copy and one cursor move.

inline bool ScreenModel::PlaceCursor(int row, int column) {
  if (!OnScreen(row, column)) return false;
  MoveCursorToRow(row);
  cursor_column_ = column;
  wrap_pending_ = false;
  ++version_;
  return true;
}

inline void ScreenModel::Print(std::string_view text) {
  if (TextStartsNewLine(text.size(), cursor_column_)) EndLine();
  if (!RunWritesInPlace(text.size())) return PrintFromCursor(text);
  std::copy(text.begin(), text.end(), CursorCell());
  MovePastRun(text.size());
  ++version_;
}

inline void ScreenModel::TabTo(int column) {
  // Blanks up to a column further on in the row; any other tab goes by the rules.
  if (column <= cursor_column_ || !RunWritesInPlace(static_cast<size_t>(column - cursor_column_))) {
    return TabByRules(column);
  }
  std::fill(CursorCell(), CursorCell() + (column - cursor_column_), static_cast<char>(kBlank));
  MovePastRun(static_cast<size_t>(column - cursor_column_));
  ++version_;
}

inline bool ScreenModel::RunFits(size_t length) const {
  return !wrap_pending_ && length <= static_cast<size_t>(kScreenColumns + 1 - cursor_column_);
}

inline bool ScreenModel::RunWritesInPlace(size_t length) const {
  return cursor_row_touched_ && RunFits(length);
}

inline char* ScreenModel::CursorCell() {
  return cells_[cursor_slot_].data() + (cursor_column_ - 1);
}

inline void ScreenModel::MoveCursorToRow(int row) {
  cursor_row_ = row;
  cursor_slot_ = Slot(row);
  cursor_row_touched_ = window_touched_ && row <= kWindowRows;
}

inline void ScreenModel::MovePastRun(size_t length) {
  cursor_column_ += static_cast<int>(length);
  // The last character went into column 80: the cursor stays there until the next one.
  if (cursor_column_ > kScreenColumns) {
    cursor_column_ = kScreenColumns;
    wrap_pending_ = true;
  }
}

inline int ScreenModel::Slot(int row) const {
  if (row > kWindowRows) return row - 1;
  // A subtraction rather than a remainder: both terms are below kWindowRows.
  const int slot = row - 1 + window_top_;
  return slot < kWindowRows ? slot : slot - kWindowRows;
}

}  // namespace console
