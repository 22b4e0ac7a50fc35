// What the console probe shows, shared with the tests that check the terminal against the
// model the same operations leave.
#pragma once

#include "console/console.h"

namespace console_testing {

// Clears, prints control bytes, high codes, an area row and a full row, writes columns 1-17
// and 78-80 of row 25 and leaves the cursor mid-screen.
void ShowScreenScenario(console::Console& console);
// A line, a line end, a placement and a second text: in the stream form only the texts and
// the line end reach the terminal.
void ShowStreamScenario(console::Console& console);

}  // namespace console_testing
