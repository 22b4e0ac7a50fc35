#include "tests/fault/fault_run.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/run/kormak_process.h"

namespace fault_tests {
namespace {

constexpr std::string_view kBatchName = "kormakx.bat";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUpToDateLine = "@ECHO All Indexs Up-to-date, DUNVREL not called...\r\n";

constexpr std::string_view kTypicalBoard =
    "Due            | C:\\FILES\\ONE.LST      | 1995-06-09 14:05:42 | C:\\FILES\\ONE.IDX      | "
    "1995-06-08 10:00:00\n"
    "Up to date     | C:\\FILES\\TWO.LST      | 1995-06-08 10:00:00 | C:\\FILES\\TWO.IDX      | "
    "1995-06-09 14:05:42\n"
    "No index       | C:\\FILES\\THREE.LST    | 1995-06-09 14:05:42 | C:\\FILES\\THREE.IDX    | "
    "missing\n"
    "No list        | C:\\FILES\\FOUR.LST     | missing             | C:\\FILES\\FOUR.IDX     | "
    "1995-06-09 14:05:42\n"
    "Skipped        | C:\\FILES\\FIVE.LST     | 1995-06-09 14:05:42 | X                     | "
    "missing\n"
    "Below          | C:\\AREAS\\SIX\\SIX.LST | 1995-06-09 14:05:42 | C:\\AREAS\\SIX\\SIX.IDX | "
    "1995-06-09 14:05:40\n"
    "Last up to date| C:\\FILES\\SEVEN.LST    | 1995-06-08 10:00:00 | C:\\FILES\\SEVEN.IDX    | "
    "1995-06-08 10:00:00\n";

std::map<std::string, run_tests::FileState> FilesButBatch(const std::filesystem::path& dir) {
  std::map<std::string, run_tests::FileState> files = run_tests::SnapshotFiles(dir);
  files.erase(std::string(kBatchName));
  return files;
}

}  // namespace

std::vector<tools::BoardArea> TypicalBoard() {
  return tools::ParseBoardDescription(kTypicalBoard);
}

bool RunOutcome::Shows(std::string_view row) const {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

void FaultRun::LayOut(const std::vector<tools::BoardArea>& areas, std::string_view area_file) {
  tools::LayOutBoard(areas, run_.Dir().path(), {.farea_path = std::string(area_file)});
}

RunOutcome FaultRun::Run(std::string_view tail) {
  const auto before = FilesButBatch(run_.Dir().path());
  RunOutcome outcome;
  outcome.status = run_.Run(tail);
  outcome.rows = run_.ShownRows();
  if (run_.Dir().Exists(kBatchName)) outcome.batch = run_.Batch();
  outcome.files_kept = FilesButBatch(run_.Dir().path()) == before;
  return outcome;
}

std::string BatchWithout(std::string_view batch, const std::vector<int>& lost) {
  std::string kept;
  while (!batch.empty()) {
    const size_t end = batch.find(kLineEnd);
    const std::string_view line = batch.substr(0, end + kLineEnd.size());
    // The area number of a command line stands between "/F:" and the line end.
    const size_t colon = line.find(':');
    const std::string_view number =
        colon == std::string_view::npos ? "" : line.substr(colon + 1, end - colon - 1);
    const bool lost_line = std::any_of(lost.begin(), lost.end(),
                                       [&](int area) { return number == std::to_string(area); });
    if (!lost_line) kept += line;
    batch.remove_prefix(line.size());
  }
  return kept.empty() ? std::string(kUpToDateLine) : kept;
}

}  // namespace fault_tests
