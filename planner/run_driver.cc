#include "planner/run_driver.h"

#include <algorithm>
#include <array>
#include <limits>

#include "farea/cut_at_nul.h"
#include "planner/command_text.h"
#include "planner/untrapped_failure.h"

namespace planner {
namespace {

constexpr std::string_view kBanner = "Korvex v1.1";
constexpr std::string_view kSubtitle = "Re-index planner for file areas";
constexpr std::string_view kAreasHeading = "File Areas Needing Re-Indexing";
constexpr std::string_view kListHeading = "List File Stamp";
constexpr std::string_view kIndexHeading = "Index File Stamp";
constexpr std::string_view kCountLabel = "Number of Index Areas to Revise:";
constexpr std::string_view kStampOption = "DT";

constexpr int kListHeadingColumn = 43;
constexpr int kListStampColumn = 42;
constexpr int kIndexColumn = 63;
constexpr size_t kAreaRuleWidth = 39;
constexpr size_t kStampRuleWidth = 17;
constexpr size_t kShownNameWidth = 40;
// Blanks one row from column 1 to 79; printed from column 80 it starts a new line first.
constexpr size_t kBlankRowWidth = 79;
const std::string kBlankRow(kBlankRowWidth, ' ');

constexpr int32_t kFirstReportRow = 6;
constexpr int32_t kLastTableRow = 22;
constexpr int32_t kCountRowBelow = 2;
constexpr int32_t kFinalRowBelow = 3;
// An index path of one character holds no drive, directory or extension: it is read as the
// mark of an area kept without an index, and the area is passed over unexamined. An empty
// path is no such mark: it is looked up, finds nothing, and the area is compared as usual.
constexpr size_t kSkippedIndexPathLength = 1;
// Lookups are hinted this many records at a time.
constexpr int32_t kHintChunk = 64;
// How many records ahead of the walk a chunk of hints may begin: few at first, so that the
// walk has resolved the directories of a board's first records before names in them are
// hinted, and then enough that the helpers never run out of work while the walk goes on.
constexpr int32_t kNearestHintLead = 48;
constexpr int32_t kFarthestHintLead = 448;
// How many records ahead of the one hinted their lines are asked for.
constexpr size_t kRecordsBroughtNear = 8;

// A cursor placement off the screen fails as an illegal function call of the console device.
constexpr dos::DosError kOffScreen{dos::DosFailure::kInvalidFunction};
constexpr std::string_view kConsoleDevice = "CON";

}  // namespace

RunDriver::RunDriver(const RunContext& context)
    : console_(context.console),
      keyboard_(context.keyboard),
      command_tail_(context.command_tail),
      area_file_(context.dos, context.console),
      lookup_(context.dos),
      batch_(context.dos),
      explained_(context.explained),
      fewest_records_looked_ahead_(context.fewest_records_looked_ahead) {}

int RunDriver::Run() {
  try {
    console_.Clear();
    if (explained_ == nullptr) StepSucceeded(batch_.CreateBatchScript(), kBatchScriptName);
    ShowBannerAndHeader();
    TakeCommandLine();
    area_file_.OpenAreaFile(command_text_);
    regime_ = FailureRegime::kErrorSkip;
    WalkAreas();
    StepSucceeded(area_file_.CloseAreaFile(), farea::kAreaFileName);
    BlankRestOfTable();
    ShowCount();
    PlaceCursor(report_row_ + kFinalRowBelow, 1);
    return EndRun();
  } catch (const UntrappedFailure& failure) {
    ReportUntrappedFailure(console_, keyboard_, failure.error.Message());
    failed_files_.push_back({std::string(failure.file), failure.error});
    FinishBatchScript();
    return kUntrappedFailureStatus;
  } catch (const farea::AreaFileNotOpened& failure) {
    unopened_area_file_ =
        FailedFile{command_text_ + std::string(farea::kAreaFileName), failure.error};
    FinishBatchScript();
    return kOpeningFailedStatus;
  }
}

bool RunDriver::StepSucceeded(dos::DosStatus status, std::string_view file) {
  if (status.ok()) return true;
  if (regime_ == FailureRegime::kUntrapped) throw UntrappedFailure{status.error(), file};
  return false;
}

void RunDriver::NoteRecordLost(dos::DosError error) {
  ++records_lost_;
  if (!first_read_error_) first_read_error_ = error;
}

void RunDriver::FinishBatchScript() {
  if (explained_ != nullptr) return;
  batch_.Finish();
  if (batch_.WriteFailed())
    failed_files_.push_back({std::string(kBatchScriptName), batch_.WriteError()});
}

bool RunDriver::PlaceCursor(int32_t row, int column) {
  if (console_.PlaceCursor(static_cast<int>(row), column)) return true;
  return StepSucceeded(kOffScreen, kConsoleDevice);
}

void RunDriver::ShowBannerAndHeader() {
  console_.Print(kBanner);
  console_.EndLine();
  console_.Print(kSubtitle);
  console_.EndLine();
  console_.EndLine();
  console_.Print(kAreasHeading);
  console_.TabTo(kListHeadingColumn);
  console_.Print(kListHeading);
  console_.TabTo(kIndexColumn);
  console_.Print(kIndexHeading);
  console_.EndLine();
  console_.Print(std::string(kAreaRuleWidth, '-'));
  console_.TabTo(kListStampColumn);
  console_.Print(std::string(kStampRuleWidth, '-'));
  console_.TabTo(kIndexColumn);
  console_.Print(std::string(kStampRuleWidth, '-'));
  console_.EndLine();
}

void RunDriver::TakeCommandLine() {
  command_text_ = CommandTextFromTail(command_tail_);
  convert_first_ = TakeConvertSwitch(command_text_);
}

void RunDriver::WalkAreas() {
  areas_to_revise_ = 0;
  dos::DosResult<int64_t> length = area_file_.Length();
  if (StepSucceeded(length.ok() ? dos::DosStatus(dos::DosOk{}) : length.error(),
                    farea::kAreaFileName)) {
    record_count_ = static_cast<int32_t>(
        std::min<int64_t>(length.value() / static_cast<int64_t>(farea::kRecordSize),
                          std::numeric_limits<int32_t>::max()));
  } else {
    // Not one record can be counted, so none is read: the run must not pass for complete.
    NoteRecordLost(length.error());
  }
  report_row_ = kFirstReportRow;
  // A wide counter, so that the walk ends even when the count is the largest 32-bit value.
  for (int64_t i = 1; i <= record_count_; ++i) ExamineArea(static_cast<int32_t>(i));
  lookup_.EndLookAhead();
}

void RunDriver::ExamineArea(int32_t record_number) {
  area_number_ = record_number;
  if (const dos::DosStatus read = area_file_.ReadAreaRecord(area_number_);
      !StepSucceeded(read, farea::kAreaFileName)) {
    // A record that cannot be read is passed over, never examined with stale fields.
    NoteRecordLost(read.error());
    Explain(AreaVerdict::kNotRead, nullptr);
    return;
  }
  if (area_number_ <= 0) return;
  const farea::FileAreaRecord& record = area_file_.Record();
  const std::string_view index_path = farea::CutAtNul(record.IndexFilePath());
  if (index_path.size() == kSkippedIndexPathLength) {
    Explain(AreaVerdict::kPassedOver, &record);
    HintLookups();
    return;
  }
  LookUpStamp(farea::CutAtNul(record.ListFilePath()), list_stamp_);
  LookUpStamp(index_path, index_stamp_);
  // After this area's own lookups, which resolve its directories the first time they come.
  HintLookups();
  needs_work_ = ListIsNewer(list_stamp_, index_stamp_);
  Explain(needs_work_ ? AreaVerdict::kDue : AreaVerdict::kUpToDate, &record);

  PlaceCursor(report_row_, 1);
  const std::array<console::PlacedText, 2> stamps = {
      console::PlacedText{list_stamp_, kListStampColumn},
      console::PlacedText{index_stamp_, kIndexColumn}};
  console_.PrintAtColumns(farea::CutAtNul(record.AreaName()).substr(0, kShownNameWidth), stamps);
  if (needs_work_) {
    ++areas_to_revise_;
    ++report_row_;
    if (explained_ == nullptr) batch_.WriteAreaCommands(area_number_, convert_first_);
  } else {
    PrintBlankRow();
  }
}

void RunDriver::Explain(AreaVerdict verdict, const farea::FileAreaRecord* record) {
  if (explained_ == nullptr) return;
  AreaOutcome outcome;
  outcome.number = area_number_;
  outcome.verdict = verdict;
  if (record != nullptr) {
    outcome.name = farea::CutAtNul(record->AreaName());
    outcome.list_path = farea::CutAtNul(record->ListFilePath());
    outcome.index_path = farea::CutAtNul(record->IndexFilePath());
  }
  if (verdict == AreaVerdict::kDue || verdict == AreaVerdict::kUpToDate) {
    outcome.list_stamp = list_stamp_;
    outcome.index_stamp = index_stamp_;
  }
  explained_->Examined(outcome);
}

void RunDriver::LookUpStamp(std::string_view path, ConvertedStamp& converted) {
  lookup_.LookupEntry(kStampOption, path, stamp_text_);
  converted = To24Hour(stamp_text_);
}

void RunDriver::HintLookups() {
  if (record_count_ < fewest_records_looked_ahead_) return;
  // Every record held that lies within the lead, a chunk of hints at a time.
  const int32_t lead = std::clamp(area_number_, kNearestHintLead, kFarthestHintLead);
  for (;;) {
    const int32_t from = std::max(hinted_through_ + 1, area_number_ + 1);
    if (from > area_number_ + lead) return;
    std::span<const farea::FileAreaRecord> ahead = area_file_.HeldFrom(from);
    if (ahead.empty()) return;
    ahead = ahead.first(std::min(ahead.size(), size_t{kHintChunk}));
    // The records were read in by a helper: each record's lines are asked for a few records
    // before they are read, so that the waits overlap and the processor can keep every one.
    for (size_t i = 0; i < std::min(ahead.size(), kRecordsBroughtNear); ++i) ahead[i].BringNear();
    hints_.clear();
    for (size_t i = 0; i < ahead.size(); ++i) {
      if (i + kRecordsBroughtNear < ahead.size()) ahead[i + kRecordsBroughtNear].BringNear();
      const farea::FileAreaRecord& record = ahead[i];
      const std::string_view index_path = farea::CutAtNul(record.IndexFilePath());
      if (index_path.size() == kSkippedIndexPathLength) continue;
      hints_.push_back(farea::CutAtNul(record.ListFilePath()));
      hints_.push_back(index_path);
    }
    hinted_through_ = from + static_cast<int32_t>(ahead.size()) - 1;
    lookup_.LookAhead(hints_);
  }
}

void RunDriver::PrintBlankRow() {
  console_.Print(kBlankRow);
}

void RunDriver::BlankRestOfTable() {
  if (!needs_work_) {
    PlaceCursor(report_row_, 1);
    PrintBlankRow();
  }
  for (int32_t row = report_row_ + 1; row <= kLastTableRow; ++row) {
    PlaceCursor(row, 1);
    PrintBlankRow();
  }
}

void RunDriver::ShowCount() {
  if (areas_to_revise_ == 0) {
    if (explained_ == nullptr) batch_.WriteUpToDateLine();
    return;
  }
  PlaceCursor(report_row_ + kCountRowBelow, 1);
  console_.Print(kCountLabel);
  console_.PrintInteger(areas_to_revise_);
  console_.EndLine();
}

int RunDriver::EndRun() {
  FinishBatchScript();
  if (!batch_.WriteFailed() && records_lost_ == 0) return kSuccessStatus;
  // Whatever went missing, the user must not take the run for a complete one.
  if (batch_.WriteFailed()) {
    console_.Print("Error Writing: ");
    console_.Print(kBatchScriptName);
    console_.EndLine();
  }
  if (records_lost_ > 0) {
    console_.Print("Error Reading: ");
    console_.Print(command_text_);
    console_.Print(farea::kAreaFileName);
    console_.EndLine();
    failed_files_.push_back(
        {command_text_ + std::string(farea::kAreaFileName), *first_read_error_});
  }
  return kIncompleteStatus;
}

}  // namespace planner
