#include "console/terminal_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/output_writer.h"
#include "console/terminal_restore.h"

namespace console {

namespace {
// A glyph takes at most three bytes; a few cursor moves come on top.
constexpr std::size_t kRepaintBytesPerCell = 4;

// The number's digits, written in place rather than built as a string of their own.
void AppendNumber(std::string& out, int value) {
  std::array<char, 11> digits{};  // a sign and ten digits
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}
}  // namespace

TerminalView::TerminalView(int fd, Clock clock) : fd_(fd), clock_(std::move(clock)) {
  pending_.reserve(kScreenRows * kScreenColumns * kRepaintBytesPerCell);
}

void TerminalView::Refresh(const ScreenModel& screen) {
  if (ForgetShownCellsWhenAsked()) return Paint(screen);
  if (screen.Version() == painted_version_) return;
  const auto now = clock_();
  if (now - last_paint_ < kRefreshInterval) return;
  last_paint_ = now;
  Paint(screen);
}

void TerminalView::Flush(const ScreenModel& screen) {
  ForgetShownCellsWhenAsked();
  Paint(screen);
}

bool TerminalView::ForgetShownCellsWhenAsked() {
  if (!TakeRepaintRequest()) return false;
  // The terminal was resized, or written to while we were stopped: every cell again, now.
  painted_ = {};
  repaint_whole_screen_ = true;
  terminal_row_ = 0;
  terminal_column_ = 0;
  return true;
}

void TerminalView::Paint(const ScreenModel& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    // A row at a time: most cells are as shown, and each is then passed over in a few steps.
    const std::string_view cells = screen.Row(row);
    const std::span<const bool, kScreenColumns> touched = screen.TouchedRow(row);
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!touched[column - 1] && !repaint_whole_screen_) continue;
      const auto code = static_cast<uint8_t>(cells[column - 1]);
      uint8_t& shown = shown_[row - 1][column - 1];
      bool& painted = painted_[row - 1][column - 1];
      if (painted && shown == code) continue;
      MoveTo(row, column);
      pending_.append(Cp437Glyph(code));
      shown = code;
      painted = true;
      if (code != kBlank && code != 0) lowest_content_row_ = std::max(lowest_content_row_, row);
      // After the last column terminals differ (pending wrap or not), so address again.
      terminal_column_ = column < kScreenColumns ? column + 1 : 0;
    }
  }
  MoveTo(screen.CursorRow(), screen.CursorColumn());
  painted_version_ = screen.Version();
  repaint_whole_screen_ = false;
  if (pending_.empty()) return;
  const int error = WriteAllBytes(fd_, pending_);
  if (error_ == 0) error_ = error;
  pending_.clear();
  // Should a signal end the process now, the cursor goes to the line below the report.
  const int below = std::max(lowest_content_row_, screen.CursorRow());
  SetLeaveBytes("\x1b[" + std::to_string(below) + ";1H\r\n");
}

void TerminalView::MoveTo(int row, int column) {
  if (row == terminal_row_ && column == terminal_column_) return;
  pending_.append("\x1b[");
  AppendNumber(pending_, row);
  pending_.push_back(';');
  AppendNumber(pending_, column);
  pending_.push_back('H');
  terminal_row_ = row;
  terminal_column_ = column;
}

}  // namespace console
