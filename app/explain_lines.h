// kormak --explain: one line on standard output for each area the walk examined, telling why
// it is or is not due, with tab-separated fields for grep and awk:
//   number, name, list path, its outcome, its host path, its stamp,
//   index path, its outcome, its host path, its stamp, verdict
// The texts of FAREA.DAT are shown as app/shown_text.h says; an empty field is empty.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dos/host_dos.h"
#include "planner/area_outcome.h"

namespace app {

class ExplainLines final : public planner::AreaOutcomes {
 public:
  // Asks `dos` where each path led, right after the walk's own lookups of it.
  ExplainLines(dos::HostDos& dos, int descriptor);
  void Examined(const planner::AreaOutcome& outcome) override;
  // Writes out the lines held; 0, or the errno of the first write that failed.
  int Finish();

 private:
  // The four fields of one of the area's paths; `looked_up` false leaves all but the path empty.
  void AppendPath(std::string_view dos_path, std::string_view stamp, bool looked_up);
  void WriteHeld();

  dos::HostDos& dos_;
  int descriptor_;
  std::string held_;
  int error_ = 0;
};

// The console of an explained walk: the report it paints goes nowhere.
std::unique_ptr<console::Console> MakeSilentConsole();

}  // namespace app
