// What a signal handler needs to give the terminal back however the process ends or stops:
// the mode the key wait changed, the bytes that leave the cursor below the report, and a
// request to repaint the whole screen. Kept in static storage; the functions marked
// async-signal-safe may be called from a handler.
#pragma once

#ifndef _WIN32
#include <termios.h>
#endif

#include <string_view>

namespace console {

// The key wait took the terminal on standard input from `saved` to `single_key`.
#ifndef _WIN32  // the Windows console keeps its mode through the key wait
void NoteSingleKeyMode(const termios& saved, const termios& single_key);
// The key wait gave the terminal back.
void ForgetSingleKeyMode();
#endif

// The bytes that, written to the terminal now, put its cursor on the line below the report.
// Set by the outputs after each write; at most kMaxLeaveBytes long.
constexpr size_t kMaxLeaveBytes = 16;
void SetLeaveBytes(std::string_view bytes);

// Async-signal-safe. Gives the terminal its mode back (when the key wait holds it) and, when
// standard output is a terminal, leaves the cursor below the report.
void RestoreTerminal();
// Async-signal-safe. After a stop: the key wait's mode again (when it held the terminal), and
// the whole screen is repainted at the next refresh.
void RetakeTerminal();
// Async-signal-safe. The terminal's contents can no longer be trusted (it was resized, or
// something else wrote to it while the process was stopped).
void RequestRepaint();
// Whether a repaint was requested since the last call.
bool TakeRepaintRequest();

}  // namespace console
