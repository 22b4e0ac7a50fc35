// Every DOS call a typical run makes, failed in turn: the run ends with the status and the
// report its rules give, the batch file is complete or its loss is reported, and FAREA.DAT and
// the area files keep their bytes and times.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/fault/fault_run.h"
#include "tests/support/expected_batch.h"

namespace {

using dos::DosError;
using dos::DosFailure;
using fault_tests::FaultRun;
using fault_tests::RunOutcome;
using testing_support::DosCallKind;

enum class Outcome {
  kComplete,         // as the clean run: status 0, the same screen and batch file
  kUntrapped,        // 255 with the untrapped-failure report, and no batch file
  kOpeningFailed,    // 0 with "Error Opening: ", and an empty batch file
  kReadingReported,  // 1 with "Error Reading: ", and only the lost records' lines missing
  kWritingReported,  // 1 with "Error Writing: kormakx.bat", and no line that was not due
  kLikeMissingFile,  // as a run in which the file looked up does not exist
};

// A range of calls of a kind that reaches up to the clean run's last call of it.
constexpr int kThroughTheLast = 0;
// With kReadingReported: the failure loses every record, not one.
constexpr int kEveryRecord = -1;

struct FaultCase {
  DosCallKind kind;
  int first;
  int last;
  Outcome outcome;
  // With kReadingReported: the k-th call loses record k minus this.
  int record_shift;
  const char* calls;
};

const FaultCase kCases[] = {
    {DosCallKind::kCreate, 1, kThroughTheLast, Outcome::kUntrapped, 0, "creating the batch file"},
    {DosCallKind::kOpen, 1, kThroughTheLast, Outcome::kOpeningFailed, 0,
     "the existence test of FAREA.DAT, then its open for reading"},
    {DosCallKind::kClose, 1, 1, Outcome::kOpeningFailed, 0, "closing the existence test's file"},
    {DosCallKind::kLength, 1, 1, Outcome::kReadingReported, kEveryRecord,
     "the length the records are counted from"},
    {DosCallKind::kLength, 2, kThroughTheLast, Outcome::kReadingReported, 1,
     "the length asked again before each record"},
    {DosCallKind::kRead, 1, kThroughTheLast, Outcome::kReadingReported, 0,
     "the reads that take the records ahead, one for this board"},
    {DosCallKind::kFindFirst, 1, kThroughTheLast, Outcome::kLikeMissingFile, 0,
     "the list file, then the index file of each examined area"},
    {DosCallKind::kClose, 2, 2, Outcome::kComplete, 0, "closing FAREA.DAT after the walk"},
    {DosCallKind::kClose, 3, 3, Outcome::kWritingReported, 0, "closing the batch file"},
    {DosCallKind::kWrite, 1, kThroughTheLast, Outcome::kWritingReported, 0,
     "writing out the batch file's lines"},
    {DosCallKind::kLookAhead, 1, kThroughTheLast, Outcome::kComplete, 0,
     "the hints of the searches the walk is about to make, one for this board"},
    {DosCallKind::kEndLookAhead, 1, 1, Outcome::kComplete, 0,
     "the end of the hints, after the walk"},
};

constexpr DosCallKind kKinds[] = {
    DosCallKind::kOpen,      DosCallKind::kCreate,    DosCallKind::kRead,
    DosCallKind::kWrite,     DosCallKind::kLength,    DosCallKind::kClose,
    DosCallKind::kFindFirst, DosCallKind::kLookAhead, DosCallKind::kEndLookAhead};

// Strictly sequential, and with the searches looked up ahead on helper threads.
constexpr dos::LookaheadWidth kWidths[] = {{1, false}, {4, false}};

const DosError kInjected{DosFailure::kDeviceIo};

std::string KindName(DosCallKind kind) {
  switch (kind) {
    case DosCallKind::kOpen:
      return "open";
    case DosCallKind::kCreate:
      return "create";
    case DosCallKind::kRead:
      return "read";
    case DosCallKind::kWrite:
      return "write";
    case DosCallKind::kLength:
      return "length";
    case DosCallKind::kClose:
      return "close";
    case DosCallKind::kFindFirst:
      return "find first";
    case DosCallKind::kLookAhead:
      return "look ahead";
    case DosCallKind::kEndLookAhead:
      return "end look ahead";
  }
  return "?";
}

// Whether `part` holds lines of `whole` only, in the same order.
bool LinesTakenFrom(std::string_view part, std::string_view whole) {
  const std::vector<std::string> taken = fault_tests::BatchLines(part);
  const std::vector<std::string> all = fault_tests::BatchLines(whole);
  size_t at = 0;
  for (const std::string& line : taken) {
    while (at < all.size() && all[at] != line) ++at;
    if (at == all.size()) return false;
    ++at;
  }
  return true;
}

struct CleanRun {
  RunOutcome outcome;
  std::array<int, testing_support::kDosCallKinds> calls{};
};

CleanRun RunCleanly(dos::LookaheadWidth lookahead = {}) {
  FaultRun run(false, lookahead);
  run.LayOut(fault_tests::TypicalBoard());
  CleanRun clean{run.Run(), {}};
  for (DosCallKind kind : kKinds)
    clean.calls[static_cast<size_t>(kind)] = run.Board().Dos().Calls(kind);
  return clean;
}

int LastCall(const FaultCase& c, const CleanRun& clean) {
  return c.last == kThroughTheLast ? clean.calls[static_cast<size_t>(c.kind)] : c.last;
}

// A run over the typical board in which the k-th file looked up does not exist.
RunOutcome RunWithoutFile(int k) {
  std::vector<tools::BoardArea> board = fault_tests::TypicalBoard();
  const std::vector<fault_tests::LookedUpFile> looked_up = fault_tests::LookedUpFiles(board);
  EXPECT_LE(k, static_cast<int>(looked_up.size()));
  const fault_tests::LookedUpFile file = looked_up.at(static_cast<size_t>(k - 1));
  tools::BoardArea& area = board[file.area];
  (file.list ? area.list : area.index).time.reset();
  FaultRun run;
  run.LayOut(board);
  return run.Run();
}

void ExpectOutcome(const FaultCase& c, int k, const RunOutcome& got, const CleanRun& clean) {
  const std::string area_file(fault_tests::kTypicalAreaFileName);
  switch (c.outcome) {
    case Outcome::kComplete:
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.rows, clean.outcome.rows);
      EXPECT_EQ(got.batch, clean.outcome.batch);
      break;
    case Outcome::kUntrapped:
      EXPECT_EQ(got.status, 255);
      EXPECT_TRUE(got.Shows(fault_tests::UntrappedReport(kInjected.Message())));
      EXPECT_FALSE(got.batch.has_value());
      break;
    case Outcome::kOpeningFailed:
      EXPECT_EQ(got.status, 0);
      EXPECT_TRUE(got.Shows("Error Opening: " + area_file));
      EXPECT_EQ(got.batch, "");
      break;
    case Outcome::kReadingReported: {
      EXPECT_EQ(got.status, 1);
      EXPECT_TRUE(got.Shows("Error Reading: " + area_file));
      std::vector<int> lost = {k - c.record_shift};
      if (c.record_shift == kEveryRecord) {
        lost.clear();
        for (int record = 1; record <= static_cast<int>(fault_tests::TypicalBoard().size());
             ++record) {
          lost.push_back(record);
        }
      }
      EXPECT_EQ(got.batch, fault_tests::BatchWithout(*clean.outcome.batch, lost));
      break;
    }
    case Outcome::kWritingReported:
      EXPECT_EQ(got.status, 1);
      EXPECT_TRUE(got.Shows("Error Writing: kormakx.bat"));
      ASSERT_TRUE(got.batch.has_value());
      EXPECT_TRUE(LinesTakenFrom(*got.batch, *clean.outcome.batch)) << *got.batch;
      // The screen report is complete all the same.
      for (const std::string& row : clean.outcome.rows) {
        if (!row.empty()) {
          EXPECT_TRUE(got.Shows(row)) << row;
        }
      }
      break;
    case Outcome::kLikeMissingFile: {
      const RunOutcome missing = RunWithoutFile(k);
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.status, missing.status);
      EXPECT_EQ(got.rows, missing.rows);
      EXPECT_EQ(got.batch, missing.batch);
      break;
    }
  }
}

TEST(FaultInjectionTest, TheTableCoversEveryCallOfACleanRun) {
  const CleanRun clean = RunCleanly();
  ASSERT_EQ(clean.outcome.status, 0);
  for (DosCallKind kind : kKinds) {
    SCOPED_TRACE(KindName(kind));
    const int calls = clean.calls[static_cast<size_t>(kind)];
    // For the record of what was tried (--gtest_output=xml shows it).
    RecordProperty(KindName(kind) + " calls", calls);
    EXPECT_GT(calls, 0) << "the typical run never reaches this kind of call";
    for (int k = 1; k <= calls; ++k) {
      int rows = 0;
      for (const FaultCase& c : kCases) {
        if (c.kind == kind && k >= c.first && k <= LastCall(c, clean)) ++rows;
      }
      EXPECT_EQ(rows, 1) << "call " << k << " is in " << rows << " rows of the table";
    }
  }
}

TEST(FaultInjectionTest, EveryCallFailedInTurnEndsAsItsRulesSayAndChangesNoFile) {
  for (const dos::LookaheadWidth width : kWidths) {
    SCOPED_TRACE(std::to_string(width.in_flight) + " lookups in flight");
    const CleanRun clean = RunCleanly(width);
    ASSERT_EQ(clean.outcome.status, 0);
    ASSERT_TRUE(clean.outcome.batch.has_value());
    for (const FaultCase& c : kCases) {
      for (int k = c.first; k <= LastCall(c, clean); ++k) {
        SCOPED_TRACE(KindName(c.kind) + " call " + std::to_string(k) + " (" + c.calls + ")");
        FaultRun run(false, width);
        run.LayOut(fault_tests::TypicalBoard());
        run.Board().Dos().FailCall(c.kind, k, kInjected);
        const RunOutcome got = run.Run();
        EXPECT_TRUE(got.files_kept);
        ExpectOutcome(c, k, got, clean);
      }
    }
  }
}

// A plan with lines missing would be run as if whole: the file is left empty instead.
TEST(FaultInjectionTest, ALostChunkOfALargeBatchFileIsReportedAndLeavesTheFileEmpty) {
  // Enough due areas for a batch file written in several chunks.
  constexpr int kDueAreas = 600;
  std::string description;
  for (int area = 1; area <= kDueAreas; ++area) {
    description += run_tests::AreaLine(std::string("A").append(std::to_string(area)), true);
  }
  FaultRun clean_run;
  clean_run.LayOut(tools::ParseBoardDescription(description));
  const RunOutcome clean = clean_run.Run();
  const int writes = clean_run.Board().Dos().Calls(DosCallKind::kWrite);
  RecordProperty("write calls", writes);
  ASSERT_GT(writes, 1);
  for (int k = 1; k <= writes; ++k) {
    SCOPED_TRACE("write call " + std::to_string(k));
    FaultRun run;
    run.LayOut(tools::ParseBoardDescription(description));
    run.Board().Dos().FailCall(DosCallKind::kWrite, k, DosError{DosFailure::kDiskFull});
    const RunOutcome got = run.Run();
    EXPECT_EQ(got.status, 1);
    EXPECT_TRUE(got.Shows("Error Writing: kormakx.bat"));
    EXPECT_EQ(got.batch, "");
    EXPECT_TRUE(got.files_kept);
  }
}

TEST(FaultInjectionTest, TheUntrappedReportNamesWhatCreatingTheBatchFileMet) {
  const struct {
    DosFailure failure;
    const char* message;
  } cases[] = {
      {DosFailure::kPermissionDenied, "Permission denied"},
      {DosFailure::kPathFileAccess, "Path/File access error"},
      {DosFailure::kPathNotFound, "Path not found"},
      {DosFailure::kTooManyFiles, "Too many files"},
      {DosFailure::kDeviceUnavailable, "Device unavailable"},
      {DosFailure::kDiskNotReady, "Disk not ready"},
      {DosFailure::kDiskMedia, "Disk-media error"},
      {DosFailure::kDeviceIo, "Device I/O error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    FaultRun run;
    run.LayOut(fault_tests::TypicalBoard());
    run.Board().Dos().FailCall(DosCallKind::kCreate, 1, DosError{c.failure});
    const RunOutcome got = run.Run();
    EXPECT_EQ(got.status, 255);
    EXPECT_TRUE(got.Shows(fault_tests::UntrappedReport(c.message)));
    EXPECT_TRUE(got.files_kept);
  }
}

TEST(FaultInjectionTest, AFailedFindFirstShowsTheStampOfAnEmptyEntry) {
  FaultRun run;
  run.LayOut(tools::ParseBoardDescription(
                 "Due | C:\\ONE.LST | 1995-06-09 14:05:42 | C:\\ONE.IDX | 1995-06-08 10:00:00\n"),
             "FAREA.DAT");
  // The second search is the index file's: with its stamp empty the list is newer.
  run.Board().Dos().FailCall(DosCallKind::kFindFirst, 2, DosError{DosFailure::kDiskNotReady});
  const RunOutcome got = run.Run("");
  EXPECT_EQ(got.status, 0);
  EXPECT_TRUE(got.Shows("Due" + std::string(38, ' ') + "06-09-95 14:05:42    00-00-80 00:00:00"));
  EXPECT_EQ(got.batch, testing_support::AreaCommands(1));
}

}  // namespace
