// Replays the bytes the terminal view wrote into an 80x25 grid of code points, refusing every
// byte that a terminal would act on other than the view's own cursor moves.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace testing_support {

class TerminalReplay {
 public:
  // Replays more bytes from where the earlier ones left the terminal; nothing more once a
  // fault was found. Each piece holds whole sequences, as each paint of the view does.
  void Feed(std::string_view bytes);

  // The code point painted at a 1-based cell; 0 where nothing was painted.
  char32_t Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // Where the terminal's cursor stands; row 0 when it was never placed.
  int row() const { return row_; }
  int column() const { return column_; }
  int glyphs_written() const { return glyphs_written_; }
  // Empty when every byte was a cursor move ESC [ row ; column H inside the screen or a
  // UTF-8 glyph of a printable code point written inside the screen; else what was not.
  const std::string& fault() const { return fault_; }

 private:
  bool ApplyCursorMove(std::string_view bytes, std::size_t& at);

  std::array<std::array<char32_t, console::kScreenColumns>, console::kScreenRows> cells_{};
  int row_ = 0;
  int column_ = 0;
  int glyphs_written_ = 0;
  // Bytes replayed before this Feed, so that a fault names its place in the whole output.
  std::size_t fed_ = 0;
  std::string fault_;
};

TerminalReplay ReplayTerminal(std::string_view bytes);

// Empty when every cell the model touched shows its code page 437 glyph and the terminal's
// cursor stands on the model's; else the first difference.
std::string DifferenceFromScreen(const TerminalReplay& replay, const console::ScreenModel& screen);

}  // namespace testing_support
