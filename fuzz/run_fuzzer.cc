// Fuzz target: a whole run over a FAREA.DAT made of the input bytes, in process, on the real
// Linux DOS layer over a board in a temporary directory, with a console that is only the model.
// The run may read anything the paths name, but must write nothing but kormakx.bat, change no
// file, end with status 0 or 1, and leave a batch file made of well-formed lines only.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dos/host_dos.h"
#include "fuzz/fuzz_require.h"
#include "planner/batch_script.h"
#include "planner/run_driver.h"
#include "tests/support/dos_pass_through.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

using fuzz_support::Require;

namespace fs = std::filesystem;

constexpr std::string_view kAreaFile = "BBS/FAREA.DAT";
constexpr std::string_view kPlainTail = " C:\\BBS";
constexpr std::string_view kConvertTail = " C:\\BBS /A";
using planner::kBatchLineEnd;
using planner::kConverterLine;
using planner::kIndexBuilderLine;
using planner::kUpToDateLine;

// Passes every call on, and stops the process at once if the run tries to write anywhere
// but the batch file it created in its current directory.
class WriteGuard : public testing_support::DosPassThrough {
 public:
  using DosPassThrough::DosPassThrough;

  dos::DosResult<dos::FileHandle> Open(std::string_view name, dos::OpenMode mode) override {
    Require(mode == dos::OpenMode::kRead, "a file opened for writing");
    return DosPassThrough::Open(name, mode);
  }
  dos::DosResult<dos::FileHandle> Create(std::string_view name) override {
    Require(name == planner::kBatchScriptName && batch_ < 0,
            "a file created other than the batch file");
    dos::DosResult<dos::FileHandle> created = DosPassThrough::Create(name);
    if (created.ok()) batch_ = created.value();
    return created;
  }
  dos::DosStatus Write(dos::FileHandle file, std::span<const uint8_t> bytes) override {
    Require(file == batch_, "a write to a file other than the batch file");
    return DosPassThrough::Write(file, bytes);
  }

 private:
  dos::FileHandle batch_ = -1;
};

class NoKeyboard : public console::Keyboard {
 public:
  bool Interactive() const override { return false; }
  void WaitForKey() override { Require(false, "a key wait in a run that must not fail"); }
};

struct FileState {
  std::string bytes;
  fs::file_time_type modified;
  bool operator==(const FileState&) const = default;
};

// The board every input runs over, laid out once per process.
struct Board {
  testing_support::TempDir dir;
  std::map<fs::path, FileState> files;

  Board() {
    tools::LayOutBoard(tools::ParseBoardDescription(testing_support::ReadFile(KORMAK_FUZZ_BOARD)),
                       dir.path(), {.farea_path = std::string(kAreaFile)});
    files = Files();
  }

  // Every file below the board but FAREA.DAT and the batch file, with its bytes and time.
  std::map<fs::path, FileState> Files() const {
    std::map<fs::path, FileState> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
      const fs::path relative = fs::relative(entry.path(), dir.path());
      if (relative == kAreaFile || relative == planner::kBatchScriptName) continue;
      found[relative] = {entry.is_regular_file() ? testing_support::ReadFile(entry.path()) : "",
                         entry.last_write_time()};
    }
    return found;
  }
};

Board& TheBoard() {
  static Board board;
  return board;
}

// The number behind "/F:" when `line` is `prefix` and a decimal area number; else 0.
int64_t AreaNumberOf(std::string_view line, std::string_view prefix) {
  if (!line.starts_with(prefix) || line.size() == prefix.size()) return 0;
  int64_t number = 0;
  for (char c : line.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The batch file is the echo line alone, or for each area that needs work, in increasing
// order of area, its converter line (with the switch only) and its builder line.
void CheckBatch(std::string_view batch, bool convert_first, size_t record_count) {
  std::vector<std::string_view> lines;
  while (!batch.empty()) {
    const size_t end = batch.find(kBatchLineEnd);
    Require(end != std::string_view::npos, "a batch line without its CR LF");
    lines.push_back(batch.substr(0, end));
    batch.remove_prefix(end + kBatchLineEnd.size());
  }
  if (lines.size() == 1 && lines[0] == kUpToDateLine) return;
  Require(!lines.empty(), "an empty batch file after a complete run");
  const size_t per_area = convert_first ? 2 : 1;
  Require(lines.size() % per_area == 0, "a converter line without its builder line");
  int64_t previous = 0;
  for (size_t i = 0; i < lines.size(); i += per_area) {
    const int64_t area = AreaNumberOf(lines[i + per_area - 1], kIndexBuilderLine);
    Require(area > 0, "a line that is no batch line");
    if (convert_first) {
      Require(AreaNumberOf(lines[i], kConverterLine) == area, "converter and builder differ");
    }
    Require(area > previous, "batch lines out of area order");
    Require(area <= static_cast<int64_t>(record_count), "a batch line for no record");
    previous = area;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Board& board = TheBoard();
  const std::string farea(reinterpret_cast<const char*>(data), size);
  board.dir.Write(kAreaFile, farea);
  // The input's length picks the switch, so every record layout is tried both ways.
  const bool convert_first = size % 2 == 1;

  dos::HostDos host_dos(dos::DriveMap{{'C', board.dir.path().string()}}, board.dir.path().string());
  WriteGuard dos(host_dos);
  console::Console console;
  NoKeyboard keyboard;
  planner::RunDriver driver(
      {console, dos, keyboard, std::string(convert_first ? kConvertTail : kPlainTail)});
  const int status = driver.Run();

  Require(status == planner::kSuccessStatus, "a run over a readable FAREA.DAT did not end with 0");
  const console::ScreenModel& screen = console.Screen();
  Require(screen.CursorRow() >= 1 && screen.CursorRow() <= console::kScreenRows &&
              screen.CursorColumn() >= 1 && screen.CursorColumn() <= console::kScreenColumns,
          "the cursor off the screen");
  Require(board.dir.Read(kAreaFile) == farea, "FAREA.DAT changed");
  Require(board.Files() == board.files, "a board file changed, appeared or went");
  CheckBatch(board.dir.Read(planner::kBatchScriptName), convert_first, size / farea::kRecordSize);
  return 0;
}
