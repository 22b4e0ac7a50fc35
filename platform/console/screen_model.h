// The 80x25 PC text screen as cells and a cursor, with its print, tab, line-end and scroll
// rules. Does no I/O, so tests drive it directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace console {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// Clearing and scrolling act on rows 1 to this; the row below can only be reached by placing
// the cursor there.
constexpr int kWindowRows = 24;
constexpr uint8_t kBlank = 0x20;

class ScreenModel {
 public:
  // Rows 1 to 24 blank, the cursor on row 1, column 1.
  void Clear();
  // Rows 1-25, columns 1-80; anything else fails and changes nothing.
  bool PlaceCursor(int row, int column);
  void Print(std::string_view text);
  void EndLine();
  void TabTo(int column);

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
  // Writes one character at the cursor, ending the line first when a wrap is pending.
  void PutCharacter(char code);
  // Whether `length` characters go into the cursor's row from the cursor on, with no wrap
  // pending.
  bool RunFits(size_t length) const;
  // The cursor's cell in `cells_`.
  char* CursorCell();
  // Puts the cursor on `row`, keeping its slot with it.
  void MoveCursorToRow(int row);
  // Marks the `length` cells from the cursor, just written, as touched and moves the cursor past
  // them, as that many PutCharacter calls would.
  void AdvanceOverRun(size_t length);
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
  int cursor_column_ = 1;
  // After a character in column 80 the cursor stays there; the next character starts a new line.
  bool wrap_pending_ = false;
  uint64_t version_ = 0;
};

}  // namespace console
