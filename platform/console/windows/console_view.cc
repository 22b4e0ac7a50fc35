#include "console_view.h"

#include <windows.h>

#include <cerrno>

#include "console/cp437.h"

namespace console {

Win32ConsoleView::Win32ConsoleView(void* console) : console_(console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(console_, &info)) {
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
  }
}

void Win32ConsoleView::Refresh(const ScreenModel& screen) {
  if (screen.Version() == painted_version_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_paint_ < kRefreshInterval) return;
  last_paint_ = now;
  Paint(screen);
}

void Win32ConsoleView::Flush(const ScreenModel& screen) {
  Paint(screen);
}

void Win32ConsoleView::Paint(const ScreenModel& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    int run_start = 0;  // first column of the run of changed cells, 0 when none is open
    for (int column = 1; column <= kScreenColumns + 1; ++column) {
      bool changed = false;
      if (column <= kScreenColumns && screen.Touched(row, column)) {
        const uint8_t code = screen.Cell(row, column);
        changed = !painted_[row - 1][column - 1] || shown_[row - 1][column - 1] != code;
        shown_[row - 1][column - 1] = code;
        painted_[row - 1][column - 1] = true;
      }
      if (changed && run_start == 0) run_start = column;
      if (!changed && run_start != 0) {
        WriteCells(screen, row, run_start, column - 1);
        run_start = 0;
      }
    }
  }
  const COORD cursor{static_cast<SHORT>(left_ + screen.CursorColumn() - 1),
                     static_cast<SHORT>(top_ + screen.CursorRow() - 1)};
  if (!SetConsoleCursorPosition(console_, cursor)) Fail();
  painted_version_ = screen.Version();
}

void Win32ConsoleView::WriteCells(const ScreenModel& screen, int row, int first, int last) {
  std::array<wchar_t, kScreenColumns> glyphs{};
  const int count = last - first + 1;
  for (int i = 0; i < count; ++i) {
    glyphs[static_cast<size_t>(i)] =
        static_cast<wchar_t>(Cp437CodePoint(screen.Cell(row, first + i)));
  }
  const COORD at{static_cast<SHORT>(left_ + first - 1), static_cast<SHORT>(top_ + row - 1)};
  DWORD written = 0;
  if (!WriteConsoleOutputCharacterW(console_, glyphs.data(), static_cast<DWORD>(count), at,
                                    &written)) {
    Fail();
  }
}

void Win32ConsoleView::Fail() {
  // Named as Linux names a terminal that refused its bytes.
  if (error_ == 0) error_ = EIO;
}

}  // namespace console
