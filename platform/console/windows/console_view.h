// The console on the Windows console: the screen model's cells written into the console
// window's top-left 80x25 cells as code page 437 glyphs through the console API, only the
// cells that changed, at most about every 50 ms, and the console's cursor placed on the model's.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "console/screen_model.h"
#include "console/screen_view.h"

namespace console {

class Win32ConsoleView : public ScreenView {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{50};

  // `console` is the console screen buffer's handle (a HANDLE); the screen starts at the
  // top-left cell of its window as it stands now.
  explicit Win32ConsoleView(void* console);
  void Refresh(const ScreenModel& screen) override;
  void Flush(const ScreenModel& screen) override;
  int Error() const override { return error_; }

 private:
  void Paint(const ScreenModel& screen);
  // Writes the model's cells `first` to `last` (columns, 1-based) of one row.
  void WriteCells(const ScreenModel& screen, int row, int first, int last);
  void Fail();

  void* console_;
  int16_t left_ = 0;
  int16_t top_ = 0;
  std::chrono::steady_clock::time_point last_paint_{};
  uint64_t painted_version_ = 0;
  std::array<std::array<uint8_t, kScreenColumns>, kScreenRows> shown_{};
  std::array<std::array<bool, kScreenColumns>, kScreenRows> painted_{};
  int error_ = 0;
};

}  // namespace console
