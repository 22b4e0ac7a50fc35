#include "tests/fault/fault_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

#include "console/output_writer.h"
#include "tests/run/kormak_process.h"
#include "tests/support/expected_batch.h"

namespace fault_tests {
namespace {

constexpr std::string_view kBatchName = "kormakx.bat";
constexpr std::string_view kLineEnd = "\r\n";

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

// A field of a child's outcome on its pipe: its length, then its bytes.
void PutField(std::string& out, std::string_view field) {
  const auto length = static_cast<uint32_t>(field.size());
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out.append(field);
}

std::string_view TakeField(std::string_view& in) {
  uint32_t length = 0;
  if (in.size() < sizeof length) return {};
  std::copy_n(in.data(), sizeof length, reinterpret_cast<char*>(&length));
  in.remove_prefix(sizeof length);
  const std::string_view field = in.substr(0, length);
  in.remove_prefix(field.size());
  return field;
}

std::string Serialised(const RunOutcome& outcome) {
  std::string out;
  PutField(out, std::to_string(outcome.status));
  PutField(out, outcome.files_kept ? "kept" : "changed");
  PutField(out, outcome.batch ? "batch" : "none");
  PutField(out, outcome.batch.value_or(""));
  for (const std::string& row : outcome.rows) PutField(out, row);
  return out;
}

RunOutcome Deserialised(std::string_view in) {
  RunOutcome outcome;
  outcome.status = std::stoi(std::string(TakeField(in)));
  outcome.files_kept = TakeField(in) == "kept";
  const bool has_batch = TakeField(in) == "batch";
  const std::string_view batch = TakeField(in);
  if (has_batch) outcome.batch = std::string(batch);
  while (!in.empty()) outcome.rows.emplace_back(TakeField(in));
  return outcome;
}

std::string ReadAll(int fd) {
  std::string bytes;
  char block[4096];
  for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;) {
    bytes.append(block, static_cast<size_t>(got));
  }
  return bytes;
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
  // Only a regular file is read back: the batch file may be a link to an endless device.
  if (std::filesystem::is_regular_file(run_.Dir().path() / kBatchName))
    outcome.batch = run_.Batch();
  outcome.files_kept = FilesButBatch(run_.Dir().path()) == before;
  return outcome;
}

std::optional<RunOutcome> FaultRun::RunWithin(std::chrono::seconds limit, std::string_view tail) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    alarm(static_cast<unsigned>(limit.count()));
    console::WriteAllBytes(pipe_ends[1], Serialised(Run(tail)));
    _exit(0);
  }
  close(pipe_ends[1]);
  const std::string sent = child > 0 ? ReadAll(pipe_ends[0]) : "";
  close(pipe_ends[0]);
  int wait_status = 0;
  if (child < 0 || waitpid(child, &wait_status, 0) != child || !WIFEXITED(wait_status) ||
      WEXITSTATUS(wait_status) != 0) {
    return std::nullopt;
  }
  return Deserialised(sent);
}

std::vector<LookedUpFile> LookedUpFiles(const std::vector<tools::BoardArea>& board) {
  std::vector<LookedUpFile> files;
  for (size_t area = 0; area < board.size(); ++area) {
    if (board[area].index.path.size() == 1) continue;
    files.push_back({area, true});
    files.push_back({area, false});
  }
  return files;
}

std::string UntrappedReport(std::string_view message) {
  return std::string(message) + " in line 0 of module KORMAK   at address 0000:0000";
}

std::vector<std::string> BatchLines(std::string_view batch) {
  std::vector<std::string> lines;
  while (!batch.empty()) {
    const size_t end = std::min(batch.find(kLineEnd), batch.size());
    lines.emplace_back(batch.substr(0, end));
    batch.remove_prefix(std::min(end + kLineEnd.size(), batch.size()));
  }
  return lines;
}

int AreaOfLine(std::string_view line) {
  constexpr std::string_view kNumberAfter = "/F:";
  const size_t at = line.find(kNumberAfter);
  if (at == std::string_view::npos) return 0;
  int area = 0;
  for (char c : line.substr(at + kNumberAfter.size())) {
    if (c < '0' || c > '9') return 0;
    area = area * 10 + (c - '0');
  }
  return area;
}

std::string BatchWithout(std::string_view batch, const std::vector<int>& lost) {
  std::string kept;
  for (const std::string& line : BatchLines(batch)) {
    if (std::find(lost.begin(), lost.end(), AreaOfLine(line)) != lost.end()) continue;
    kept += line;
    kept += kLineEnd;
  }
  return kept.empty() ? testing_support::UpToDateBatch() : kept;
}

}  // namespace fault_tests
