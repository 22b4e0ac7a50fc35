#include "process_signals.h"

#include <windows.h>

#include "signal_cleanups.h"

namespace app {
namespace {

// Ctrl-C, Ctrl-Break or the console window closed: the ending cleanups, then Windows ends the
// process as it would have. The handler runs on a thread of its own.
BOOL WINAPI EndOnConsoleEvent(DWORD) {
  RunEndingCleanups();
  return FALSE;
}

}  // namespace

// Windows has no signals; its console events end the process instead, a write to a closed
// pipe just fails, and nothing stops the process.
void InstallSignalHandlers() {
  SetConsoleCtrlHandler(EndOnConsoleEvent, TRUE);
}

}  // namespace app
