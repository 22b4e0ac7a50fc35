#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

#include "console/console.h"
#include "console/stream_output.h"
#include "console/terminal_view.h"

namespace console {

namespace {

constexpr int kStandardOutput = 1;

bool OutputIsFullScreenTerminal() {
  if (isatty(kStandardOutput) == 0) return false;
  winsize size{};
  if (ioctl(kStandardOutput, TIOCGWINSZ, &size) != 0) return false;
  return size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows;
}

}  // namespace

std::unique_ptr<Console> MakeProcessConsole() {
  // A reader that goes away must not end the run: writes then fail with EPIPE and are dropped.
  signal(SIGPIPE, SIG_IGN);
  if (OutputIsFullScreenTerminal()) {
    return std::make_unique<Console>(std::make_unique<TerminalView>(kStandardOutput));
  }
  return std::make_unique<Console>(std::make_unique<StreamOutput>(kStandardOutput));
}

}  // namespace console
