// The re-index run: banner, the walk over FAREA.DAT, the table of areas whose list file is newer
// than their index, and the batch script that re-indexes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "dirent/entry_lookup.h"
#include "dos/dos_services.h"
#include "farea/area_file.h"
#include "planner/area_outcome.h"
#include "planner/batch_script.h"
#include "planner/exit_status.h"
#include "planner/stamp_keys.h"

namespace planner {

// A board of fewer records is walked without hints by default: the DOS layer's helper
// threads would cost it more than the lookups they could take ahead.
constexpr int32_t kFewestRecordsLookedAhead = 256;

// A file the run could not create, write or read whole, and the DOS failure that met it: what
// standard error names beside the report on the screen.
struct FailedFile {
  std::string name;
  dos::DosError error;
};

struct RunContext {
  console::Console& console;
  dos::DosServices& dos;
  console::Keyboard& keyboard;
  std::string command_tail;
  int32_t fewest_records_looked_ahead = kFewestRecordsLookedAhead;
  // When given, the walk is explained: each area's outcome goes to it, and kormakx.bat is
  // neither created nor touched.
  AreaOutcomes* explained = nullptr;
};

class RunDriver {
 public:
  explicit RunDriver(const RunContext& context);
  RunDriver(const RunDriver&) = delete;
  RunDriver& operator=(const RunDriver&) = delete;

  // The whole run, once; returns the exit status. An exception that escapes a step (an end
  // that is none of the run's own) goes on to the caller, with kormakx.bat left as it was.
  int Run();
  // The files that failed in the run, in the order they failed.
  const std::vector<FailedFile>& FailedFiles() const { return failed_files_; }
  // The FAREA.DAT that could not be opened, as DOS was asked for it, and why; nothing when it
  // was opened or not asked for.
  const std::optional<FailedFile>& UnopenedAreaFile() const { return unopened_area_file_; }

 private:
  // Until FAREA.DAT is open a failing step ends the run with the untrapped-failure report;
  // from then on a failing step is passed over and the run goes on.
  enum class FailureRegime { kUntrapped, kErrorSkip };
  struct UntrappedFailure {
    dos::DosError error;
    std::string_view file;
  };

  // Every step that can fail goes through here; true when it succeeded. `file` is what failed.
  bool StepSucceeded(dos::DosStatus status, std::string_view file);
  // A record not read: the walk goes on without it, and the run is not complete.
  void NoteRecordLost(dos::DosError error);
  void FinishBatchScript();
  bool PlaceCursor(int32_t row, int column);

  void ShowBannerAndHeader();
  void TakeCommandLine();
  void WalkAreas();
  void ExamineArea(int32_t record_number);
  // Tells the caller that explains the walk what it made of the area just examined.
  void Explain(AreaVerdict verdict, const farea::FileAreaRecord* record);
  void LookUpStamp(std::string_view path, ConvertedStamp& converted);
  // Hints the DOS layer with the list and index paths of the records read ahead after the
  // current one and not hinted yet: the searches the walk is about to make.
  void HintLookups();
  void PrintBlankRow();
  void BlankRestOfTable();
  void ShowCount();
  int EndRun();

  console::Console& console_;
  console::Keyboard& keyboard_;
  std::string command_tail_;
  farea::AreaFile area_file_;
  dirent::EntryLookup lookup_;
  BatchScript batch_;

  FailureRegime regime_ = FailureRegime::kUntrapped;
  std::string command_text_;
  int16_t convert_first_ = 0;
  int32_t record_count_ = 0;
  int32_t area_number_ = 0;
  int32_t report_row_ = 0;
  int32_t areas_to_revise_ = 0;
  int32_t records_lost_ = 0;
  std::optional<dos::DosError> first_read_error_;
  std::vector<FailedFile> failed_files_;
  std::optional<FailedFile> unopened_area_file_;
  AreaOutcomes* explained_;
  std::string stamp_text_;  // the answer of the last lookup, before its conversion
  ConvertedStamp list_stamp_;
  ConvertedStamp index_stamp_;
  bool needs_work_ = false;
  int32_t fewest_records_looked_ahead_;
  int32_t hinted_through_ = 0;  // the last record whose lookups were hinted
  std::vector<std::string_view> hints_;
};

}  // namespace planner
