#include "tests/console/probe_scenarios.h"

#include <string>

namespace console_testing {

using namespace std::string_literals;

void ShowScreenScenario(console::Console& console) {
  console.Clear();
  console.Print("Korvex v1.1");
  console.EndLine();
  console.Print("Control bytes:");
  console.Print(" \x07 \x1b \0 \r \n \x08 \x09 \x7f \x01"s);
  console.EndLine();
  console.Print("High codes: \xb0\xb1\xb2\xdb \xc9\xcd\xbb \x80\x81\x82 \xe0\xe1\xe2 \xfe\xff!");
  console.EndLine();
  console.Print("An area");
  console.TabTo(42);
  console.Print("01-02-99 13:05:20");
  console.TabTo(63);
  console.Print("01-01-99 10:00:00");
  console.Print(std::string(79, ' '));
  console.PlaceCursor(10, 1);
  console.Print(std::string(80, '='));
  console.PlaceCursor(11, 1);
  console.Print("after a full row");
  console.PlaceCursor(25, 1);
  console.Print("row 25 by program");
  // The last cell of the last row: the terminal must not scroll.
  console.PlaceCursor(25, 78);
  console.Print("end");
  console.PlaceCursor(14, 33);
}

void ShowStreamScenario(console::Console& console) {
  console.Clear();
  console.Print("ALPHA");
  console.EndLine();
  console.PlaceCursor(10, 10);
  console.Print("BETA");
}

}  // namespace console_testing
