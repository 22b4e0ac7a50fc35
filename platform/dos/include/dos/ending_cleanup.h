// What the DOS services leave behind when the process ends or stops before they are done.
// Async-signal-safe, for a signal handler.
#pragma once

namespace dos {

// Removes every replacement file not yet given its name: what the run wrote stays unseen.
void RemovePendingFiles();
// Lets go of a held length before the process stops, so that no other program waits on it.
void LetGoBeforeStopping();

}  // namespace dos
