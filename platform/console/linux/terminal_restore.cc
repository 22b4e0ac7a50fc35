#include "console/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace console {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// Written only with the terminating signals blocked, so a handler never reads half of it.
struct TerminalState {
  volatile sig_atomic_t single_key_active = 0;
  termios saved{};
  termios single_key{};
  volatile sig_atomic_t leave_length = 0;
  std::array<char, kMaxLeaveBytes> leave{};
};
TerminalState state;
volatile sig_atomic_t repaint_requested = 0;

class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

}  // namespace

void NoteSingleKeyMode(const termios& saved, const termios& single_key) {
  const SignalsHeld held;
  state.saved = saved;
  state.single_key = single_key;
  state.single_key_active = 1;
}

void ForgetSingleKeyMode() {
  const SignalsHeld held;
  state.single_key_active = 0;
}

void SetLeaveBytes(std::string_view bytes) {
  if (bytes.size() > kMaxLeaveBytes) return;
  const SignalsHeld held;
  std::memcpy(state.leave.data(), bytes.data(), bytes.size());
  state.leave_length = static_cast<sig_atomic_t>(bytes.size());
}

void RestoreTerminal() {
  const int saved_errno = errno;
  if (state.single_key_active != 0) tcsetattr(kStandardInput, TCSANOW, &state.saved);
  termios output_mode{};
  // tcgetattr, unlike isatty, may be called from a handler: it tells a terminal apart.
  if (state.leave_length > 0 && tcgetattr(kStandardOutput, &output_mode) == 0) {
    const ssize_t ignored =
        write(kStandardOutput, state.leave.data(), static_cast<size_t>(state.leave_length));
    static_cast<void>(ignored);
  }
  errno = saved_errno;
}

void RetakeTerminal() {
  const int saved_errno = errno;
  if (state.single_key_active != 0) tcsetattr(kStandardInput, TCSANOW, &state.single_key);
  repaint_requested = 1;
  errno = saved_errno;
}

void RequestRepaint() {
  repaint_requested = 1;
}

bool TakeRepaintRequest() {
  if (repaint_requested == 0) return false;
  repaint_requested = 0;
  return true;
}

}  // namespace console
