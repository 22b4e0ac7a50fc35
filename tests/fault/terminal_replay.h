// Replays the bytes the terminal view wrote into an 80x25 grid of code points, refusing every
// byte that a terminal would act on other than the view's own cursor moves.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace fault_tests {

struct TerminalReplay {
  // Code points as painted, row by row; 0 where nothing was painted.
  std::array<std::array<char32_t, console::kScreenColumns>, console::kScreenRows> cells{};
  int row = 0;  // where the terminal's cursor stands, 0 when it was never placed
  int column = 0;
  // Empty when every byte was a cursor move ESC [ row ; column H inside the screen or a
  // UTF-8 glyph of a printable code point written inside the screen; else what was not.
  std::string fault;
};

TerminalReplay ReplayTerminal(std::string_view bytes);

// Empty when every cell the model touched shows its code page 437 glyph and the terminal's
// cursor stands on the model's; else the first difference.
std::string DifferenceFromScreen(const TerminalReplay& replay, const console::ScreenModel& screen);

}  // namespace fault_tests
