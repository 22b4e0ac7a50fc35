#include "console/terminal_view.h"

#include <cstddef>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/output_writer.h"

namespace console {

namespace {
// A glyph takes at most three bytes; a few cursor moves come on top.
constexpr std::size_t kRepaintBytesPerCell = 4;
}  // namespace

TerminalView::TerminalView(int fd, Clock clock) : fd_(fd), clock_(std::move(clock)) {
  pending_.reserve(kScreenRows * kScreenColumns * kRepaintBytesPerCell);
}

void TerminalView::Refresh(const ScreenModel& screen) {
  if (screen.Version() == painted_version_) return;
  const auto now = clock_();
  if (now - last_paint_ < kRefreshInterval) return;
  last_paint_ = now;
  Paint(screen);
}

void TerminalView::Flush(const ScreenModel& screen) {
  Paint(screen);
}

void TerminalView::Paint(const ScreenModel& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!screen.Touched(row, column)) continue;
      const uint8_t code = screen.Cell(row, column);
      uint8_t& shown = shown_[row - 1][column - 1];
      bool& painted = painted_[row - 1][column - 1];
      if (painted && shown == code) continue;
      MoveTo(row, column);
      pending_.append(Cp437Glyph(code));
      shown = code;
      painted = true;
      // After the last column terminals differ (pending wrap or not), so address again.
      terminal_column_ = column < kScreenColumns ? column + 1 : 0;
    }
  }
  MoveTo(screen.CursorRow(), screen.CursorColumn());
  painted_version_ = screen.Version();
  if (pending_.empty()) return;
  const int error = WriteAllBytes(fd_, pending_);
  if (error_ == 0) error_ = error;
  pending_.clear();
}

void TerminalView::MoveTo(int row, int column) {
  if (row == terminal_row_ && column == terminal_column_) return;
  pending_.append("\x1b[");
  pending_.append(std::to_string(row));
  pending_.push_back(';');
  pending_.append(std::to_string(column));
  pending_.push_back('H');
  terminal_row_ = row;
  terminal_column_ = column;
}

}  // namespace console
