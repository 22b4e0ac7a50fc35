#include "console/keyboard.h"

#include <windows.h>

namespace console {

namespace {

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool TerminalKeyboard::Interactive() const {
  return IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE);
}

void TerminalKeyboard::WaitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);
  // Mouse, focus and window events are passed over; a failed read ends the wait as a key would.
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
  }
  // The key's release, or the rest of what a key sends, is not left behind.
  FlushConsoleInputBuffer(input);
}

}  // namespace console
