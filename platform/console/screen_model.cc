#include "console/screen_model.h"

#include <algorithm>
#include <string>

namespace console {

void ScreenModel::Clear() {
  for (int row = 0; row < kWindowRows; ++row) {
    cells_[row].fill(static_cast<char>(kBlank));
    touched_[row].fill(true);
  }
  window_touched_ = true;
  MoveCursorToRow(1);
  cursor_column_ = 1;
  wrap_pending_ = false;
  ++version_;
}

void ScreenModel::PrintFromCursor(std::string_view text) {
  if (RunFits(text.size())) {
    std::copy(text.begin(), text.end(), CursorCell());
    AdvanceOverRun(text.size());
  } else {
    for (char code : text) PutCharacter(code);
  }
  ++version_;
}

void ScreenModel::EndLine() {
  wrap_pending_ = false;
  cursor_column_ = 1;
  if (cursor_row_ >= kWindowRows) {
    ScrollWindow();
    MoveCursorToRow(kWindowRows);
  } else {
    MoveCursorToRow(cursor_row_ + 1);
  }
  ++version_;
}

bool ScreenModel::PrintBeginsLine(std::size_t length) const {
  if (cursor_column_ == 1 && !wrap_pending_) return true;
  // A pending wrap puts even a single character on the next line.
  return length != 0 && (wrap_pending_ || TextStartsNewLine(length, cursor_column_));
}

void ScreenModel::BeginLine() {
  if (cursor_column_ != 1 || wrap_pending_) EndLine();
}

void ScreenModel::TabByRules(int column) {
  if (cursor_column_ == column) return;
  if (cursor_column_ > column) EndLine();
  if (cursor_column_ < column && !wrap_pending_) {
    // Blanks up to the column, or to the end of the row when the column lies beyond it.
    const auto blanks = static_cast<size_t>(std::min(column, kScreenColumns + 1) - cursor_column_);
    std::fill_n(CursorCell(), blanks, static_cast<char>(kBlank));
    AdvanceOverRun(blanks);
  }
  ++version_;
}

uint8_t ScreenModel::Cell(int row, int column) const {
  return static_cast<uint8_t>(cells_[Slot(row)][column - 1]);
}

bool ScreenModel::Touched(int row, int column) const {
  return touched_[Slot(row)][column - 1];
}

std::string_view ScreenModel::Row(int row) const {
  return std::string_view(cells_[Slot(row)].data(), kScreenColumns);
}

std::span<const bool, kScreenColumns> ScreenModel::TouchedRow(int row) const {
  return touched_[Slot(row)];
}

void ScreenModel::PutCharacter(char code) {
  if (wrap_pending_) EndLine();
  cells_[cursor_slot_][cursor_column_ - 1] = code;
  touched_[cursor_slot_][cursor_column_ - 1] = true;
  if (cursor_column_ == kScreenColumns) {
    wrap_pending_ = true;
  } else {
    ++cursor_column_;
  }
}

void ScreenModel::AdvanceOverRun(size_t length) {
  if (length == 0) return;
  // Once a clear or a scroll has touched the whole window, only row 25 has marks left to set.
  if (!cursor_row_touched_) {
    std::fill_n(touched_[cursor_slot_].begin() + (cursor_column_ - 1), length, true);
  }
  MovePastRun(length);
}

void ScreenModel::ScrollWindow() {
  // The old top row becomes the new bottom one: no row is moved.
  window_top_ = window_top_ + 1 < kWindowRows ? window_top_ + 1 : 0;
  cells_[Slot(kWindowRows)].fill(static_cast<char>(kBlank));
  if (!window_touched_) {
    for (int row = 0; row < kWindowRows; ++row) touched_[row].fill(true);
    window_touched_ = true;
  }
}

}  // namespace console
