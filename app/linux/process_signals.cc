#include "process_signals.h"

#include <signal.h>

#include "console/terminal_restore.h"
#include "signal_cleanups.h"

namespace app {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Runs the signal's default action (ending or stopping the process) from inside its handler.
void RaiseWithDefaultAction(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
}

// Returns the action the handler replaced.
struct sigaction Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  // No SA_RESTART: the key wait's read returns, so that a repaint can be done during it.
  action.sa_flags = 0;
  struct sigaction replaced {};
  sigaction(signal_number, &action, &replaced);
  return replaced;
}

// A signal ignored when the process started (nohup, `trap '' INT`) is left ignored. Called
// with the signal blocked, so that one call installs the handler in the common case: where
// the signal was ignored, the handler never runs before SIG_IGN is put back, and putting it
// back drops an instance that came meanwhile.
void InstallUnlessIgnored(int signal_number, void (*handler)(int)) {
  const struct sigaction inherited = Install(signal_number, handler);
  if ((inherited.sa_flags & SA_SIGINFO) == 0 && inherited.sa_handler == SIG_IGN) {
    sigaction(signal_number, &inherited, nullptr);
  }
}

void EndBySignal(int signal_number) {
  RunEndingCleanups();
  RaiseWithDefaultAction(signal_number);
}

void StopBySignal(int signal_number) {
  RunStopCleanups();
  RaiseWithDefaultAction(signal_number);
  // Continued: the handler is ours again.
  Install(signal_number, StopBySignal);
  console::RetakeTerminal();
}

// The terminal's own signals: only the console has anything to do on them.
void Continued(int) {
  console::RetakeTerminal();
}

void Resized(int) {
  console::RequestRepaint();
}

}  // namespace

void InstallSignalHandlers() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal_number : kEndingSignals) sigaddset(&handled, signal_number);
  for (const int signal_number : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&handled, signal_number);
  sigset_t saved;
  sigprocmask(SIG_BLOCK, &handled, &saved);
  for (const int signal_number : kEndingSignals) InstallUnlessIgnored(signal_number, EndBySignal);
  InstallUnlessIgnored(SIGTSTP, StopBySignal);
  InstallUnlessIgnored(SIGCONT, Continued);
  InstallUnlessIgnored(SIGWINCH, Resized);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace app
