#include "signal_exit.h"

#include <windows.h>

#include "console/terminal_restore.h"
#include "dos/ending_cleanup.h"

namespace planner {
namespace {

// Ctrl-C, Ctrl-Break or the console window closed: the cursor below the report, the batch
// file's temporary file removed, then Windows ends the process as it would have. The handler
// runs on a thread of its own.
BOOL WINAPI EndOnConsoleEvent(DWORD) {
  console::RestoreTerminal();
  dos::RemovePendingFiles();
  return FALSE;
}

}  // namespace

// Windows has no signals; its console events end the process instead, and a write to a closed
// pipe just fails.
void InstallSignalHandlers() {
  SetConsoleCtrlHandler(EndOnConsoleEvent, TRUE);
}

}  // namespace planner
