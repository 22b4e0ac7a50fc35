#include "signal_exit.h"

#include <signal.h>

#include "console/terminal_restore.h"
#include "dos/ending_cleanup.h"

namespace planner {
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

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  // No SA_RESTART: the key wait's read returns, so that a repaint can be done during it.
  action.sa_flags = 0;
  sigaction(signal_number, &action, nullptr);
}

void EndBySignal(int signal_number) {
  console::RestoreTerminal();
  dos::RemovePendingFiles();
  RaiseWithDefaultAction(signal_number);
}

void StopBySignal(int signal_number) {
  console::RestoreTerminal();
  dos::LetGoBeforeStopping();
  RaiseWithDefaultAction(signal_number);
  // Continued: the handler is ours again.
  Install(signal_number, StopBySignal);
  console::RetakeTerminal();
}

void Continued(int) {
  console::RetakeTerminal();
}

void Resized(int) {
  console::RequestRepaint();
}

}  // namespace

void InstallSignalHandlers() {
  signal(SIGPIPE, SIG_IGN);
  for (const int signal_number : kEndingSignals) Install(signal_number, EndBySignal);
  Install(SIGTSTP, StopBySignal);
  Install(SIGCONT, Continued);
  Install(SIGWINCH, Resized);
}

}  // namespace planner
