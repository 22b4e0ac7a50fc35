// The cleanups added through process_signals.h, for the host's handlers.
#pragma once

namespace app {

// Async-signal-safe: the lists are complete before any handler is installed.
void RunEndingCleanups();
void RunStopCleanups();

}  // namespace app
