// The one place that handles the process's signals (console events on Windows). The rooms
// below leave what must be undone when a signal ends or stops the process as cleanups added
// here, so that none of them installs a handler of its own.
#pragma once

namespace app {

// Async-signal-safe, for a signal handler (on Windows, for the console event's thread).
using SignalCleanup = void (*)();

// Runs `cleanup`, after those added before it, when an ending signal is about to end the
// process by its default action: SIGINT, SIGTERM, SIGHUP, SIGQUIT; on Windows Ctrl-C,
// Ctrl-Break or the console window closed.
void OnEndingSignal(SignalCleanup cleanup);
// Runs `cleanup`, after those added before it, before SIGTSTP stops the process. Windows has
// no stop.
void OnStopSignal(SignalCleanup cleanup);

// Called once, after the cleanups are added and before any thread starts. A signal the process
// was started with ignored stays ignored, as POSIX shells and nohup expect. SIGPIPE is ignored:
// a reader that goes away makes writes fail; so is SIGXFSZ: a file-size limit makes the write
// fail (EFBIG), and the batch file is left as a failed write leaves it. SIGTSTP gives the
// terminal back before stopping; SIGCONT takes it again and asks for a repaint, as SIGWINCH
// does.
void InstallSignalHandlers();

}  // namespace app
