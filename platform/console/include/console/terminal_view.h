// The console on a terminal: paints the screen model into the terminal's top-left 80x25 cells
// as code page 437 glyphs, only the cells that changed, at most about every 50 ms.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "console/screen_model.h"
#include "console/screen_view.h"

namespace console {

class TerminalView : public ScreenView {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kRefreshInterval{50};

  // `clock` is read once per operation that changed the model; tests pass their own.
  explicit TerminalView(int fd, Clock clock = std::chrono::steady_clock::now);
  // Called after every console operation: paints the model unless it was painted less than
  // the refresh interval ago.
  void Refresh(const ScreenModel& screen) override;
  // Paints what is held back now; the terminal's cursor goes to the model's cursor.
  void Flush(const ScreenModel& screen) override;
  // 0, or the errno of the first write the terminal refused.
  int Error() const override { return error_; }

 private:
  void Paint(const ScreenModel& screen);
  // Whether a repaint of the whole screen was asked for; if so, every cell counts as unknown.
  bool ForgetShownCellsWhenAsked();
  // Moves the terminal's cursor unless it already stands there.
  void MoveTo(int row, int column);

  int fd_;
  Clock clock_;
  std::chrono::steady_clock::time_point last_paint_{};
  uint64_t painted_version_ = 0;
  // What the terminal shows in each cell we painted; cells never painted are left alone.
  std::array<std::array<uint8_t, kScreenColumns>, kScreenRows> shown_{};
  std::array<std::array<bool, kScreenColumns>, kScreenRows> painted_{};
  // Where the terminal's cursor stands; 0 when unknown (after a glyph in the last column).
  int terminal_row_ = 0;
  int terminal_column_ = 0;
  std::string pending_;
  int error_ = 0;
  // Set when the terminal's contents are lost: the next paint writes every cell.
  bool repaint_whole_screen_ = false;
  // The lowest row that shows anything but blanks.
  int lowest_content_row_ = 1;
};

}  // namespace console
