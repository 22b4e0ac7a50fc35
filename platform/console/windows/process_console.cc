#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <memory>

#include "console/console.h"
#include "console/stream_output.h"
#include "console_view.h"

namespace console {

namespace {

constexpr int kStandardOutput = 1;

// The console's window, not its whole buffer, must hold the 80x25 screen.
bool OutputIsFullScreenConsole(HANDLE output) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleMode(output, &mode) || !GetConsoleScreenBufferInfo(output, &info)) return false;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return columns >= kScreenColumns && rows >= kScreenRows;
}

}  // namespace

std::unique_ptr<Console> MakeProcessConsole() {
  // Nothing written through the C runtime may turn LF into CR LF either.
  _setmode(kStandardOutput, _O_BINARY);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (OutputIsFullScreenConsole(output)) {
    return std::make_unique<Console>(std::make_unique<Win32ConsoleView>(output));
  }
  return std::make_unique<Console>(std::make_unique<StreamOutput>(kStandardOutput));
}

}  // namespace console
