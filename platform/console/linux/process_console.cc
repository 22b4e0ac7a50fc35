#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/stream_output.h"
#include "console/terminal_view.h"

namespace console {

namespace {

constexpr int kStandardOutput = 1;

// A terminal that can show the whole screen and place its cursor.
bool TerminalHoldsTheScreen() {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  winsize size{};
  if (ioctl(kStandardOutput, TIOCGWINSZ, &size) != 0) return false;
  return size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows;
}

}  // namespace

std::unique_ptr<Console> MakeProcessConsole() {
  if (isatty(kStandardOutput) == 0) {
    return std::make_unique<Console>(std::make_unique<StreamOutput>(kStandardOutput));
  }
  if (TerminalHoldsTheScreen()) {
    return std::make_unique<Console>(std::make_unique<TerminalView>(kStandardOutput));
  }
  // Bytes of a file must never act on the terminal: they are shown as glyphs.
  return std::make_unique<Console>(std::make_unique<StreamOutput>(kStandardOutput),
                                   StreamText::kGlyphs);
}

}  // namespace console
