#include "console/keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "console/terminal_restore.h"

namespace console {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// Puts the terminal into single-key mode without echo and restores its mode on every way out.
class SingleKeyMode {
 public:
  SingleKeyMode() : active_(tcgetattr(kStandardInput, &saved_) == 0) {
    if (!active_) return;
    termios raw = saved_;
    // No line editing, no echo, and no signal keys: Ctrl-C is a key press like any other.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Noted first, so that a signal from now on gives the terminal back.
    NoteSingleKeyMode(saved_, raw);
    tcsetattr(kStandardInput, TCSANOW, &raw);
  }
  ~SingleKeyMode() {
    if (!active_) return;
    tcsetattr(kStandardInput, TCSANOW, &saved_);
    ForgetSingleKeyMode();
  }
  SingleKeyMode(const SingleKeyMode&) = delete;
  SingleKeyMode& operator=(const SingleKeyMode&) = delete;

 private:
  termios saved_{};
  bool active_;
};

// Reads one byte; end of input or a failed read ends the wait as a key press would. A signal
// that interrupts the wait (a resize, a continue after a stop) lets `interrupted` repaint.
void ReadOneByte(const std::function<void()>& interrupted) {
  char key = 0;
  while (read(kStandardInput, &key, 1) < 0 && errno == EINTR) {
    if (interrupted) interrupted();
  }
}

}  // namespace

bool TerminalKeyboard::Interactive() const {
  return isatty(kStandardInput) != 0 && isatty(kStandardOutput) != 0;
}

void TerminalKeyboard::WaitForKey() {
  SingleKeyMode mode;
  tcflush(kStandardInput, TCIFLUSH);
  ReadOneByte(interrupted_);
  // A key that sends several bytes (an arrow, a function key) leaves no rest behind.
  tcflush(kStandardInput, TCIFLUSH);
}

}  // namespace console
