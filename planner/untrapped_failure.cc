#include "planner/untrapped_failure.h"

#include <string>

namespace planner {

void ReportUntrappedFailure(console::Console& console, console::Keyboard& keyboard,
                            std::string_view message) {
  console.EndLine();
  std::string line(message);
  line += " in line 0 of module ";
  line += kReportedModule;
  line += " at address ";
  line += kReportedAddress;
  console.Print(line);
  console.EndLine();
  if (!keyboard.Interactive()) return;
  console.EndLine();
  console.Print("Hit any key to return to system");
  console.Flush();
  keyboard.WaitForKey();
  console.EndLine();
}

}  // namespace planner
