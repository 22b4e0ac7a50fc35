// A whole run in process over a board in a temporary directory, and what it left behind: exit
// status, the screen, the batch file, and whether FAREA.DAT and the area files kept their
// bytes and times.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/run/board_run.h"
#include "tools/board_layout.h"

namespace fault_tests {

// The board of the fault tests, with FAREA.DAT in C:\BOARD: areas due, up to date, without an
// index or a list, skipped, in a subdirectory, and an up-to-date last one.
std::vector<tools::BoardArea> TypicalBoard();
constexpr std::string_view kTypicalTail = " c:\\board /a";
constexpr std::string_view kTypicalAreaFile = "board/FAREA.DAT";
// The name the typical run opens, as its messages show it.
constexpr std::string_view kTypicalAreaFileName = "C:\\BOARD   \\FAREA.DAT";

struct RunOutcome {
  int status = -1;
  std::vector<std::string> rows;     // as shown: never-written cells as blanks, no trailing ones
  std::optional<std::string> batch;  // nothing when kormakx.bat is no regular file
  bool files_kept = false;           // every file but kormakx.bat has its bytes and time

  bool Shows(std::string_view row) const;
};

class FaultRun {
 public:
  explicit FaultRun(bool interactive = false, dos::LookaheadWidth lookahead = {})
      : run_(interactive, lookahead) {}

  void LayOut(const std::vector<tools::BoardArea>& areas,
              std::string_view area_file = kTypicalAreaFile);
  run_tests::BoardRun& Board() { return run_; }
  RunOutcome Run(std::string_view tail = kTypicalTail);
  // The run in a child process that is stopped after `limit`: nothing when it did not end
  // by then (or did not end normally).
  std::optional<RunOutcome> RunWithin(std::chrono::seconds limit,
                                      std::string_view tail = kTypicalTail);

 private:
  run_tests::BoardRun run_;
};

// A file a run looks up: its area (counted from 0) and whether it is the list file.
struct LookedUpFile {
  size_t area;
  bool list;
};
// The files a run over `board` looks up, in order: the list file, then the index file, of each
// area whose index path is not one character long.
std::vector<LookedUpFile> LookedUpFiles(const std::vector<tools::BoardArea>& board);

// The line of the untrapped-failure report that names `message`.
std::string UntrappedReport(std::string_view message);

// The lines of a batch file without their CR LF; a last piece without one counts as a line.
std::vector<std::string> BatchLines(std::string_view batch);
// The area number behind the "/F:" of a command line; 0 for any other line.
int AreaOfLine(std::string_view line);
// The lines of `batch` (each with its CR LF) but those for the areas in `lost`; the echo line
// when none is left.
std::string BatchWithout(std::string_view batch, const std::vector<int>& lost);

}  // namespace fault_tests
