// Lookups looked up ahead of the walk change when a stat is made, never what a run shows or
// writes: whole runs at every width give the bytes of the strictly sequential run.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run/board_run.h"
#include "tests/run/kormak_process.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;

using run_tests::BoardRun;
using run_tests::ProcessResult;
using testing_support::DosCallKind;

constexpr size_t kRecordSize = 1280;
// More areas than a board must have to be looked up ahead (and than one chunk of hints, so that
// later chunks meet directories already resolved).
constexpr int kAreas = 300;

std::string Time(int area, int shift) {
  // Whole days and hours apart, so that some lists are newer and some equal.
  const int day = 1 + (area * 7 + shift) % 27;
  const int hour = (area * 5 + shift) % 24;
  return "1995-06-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " " +
         std::string(hour < 10 ? "0" : "") + std::to_string(hour) + ":00:00";
}

struct MixedBoard {
  std::string files;    // the host files, as they are spelt on the disk
  std::string records;  // FAREA.DAT, as a DOS program wrote it
};

// Every kind of path a board holds, area after area: capitals over lower-case host names,
// names spelt as on the host, wildcards, devices, missing files and directories, long host
// names, skipped areas, directories named as files, and equal stamps.
MixedBoard MakeMixedBoard() {
  MixedBoard board;
  for (int area = 1; area <= kAreas; ++area) {
    const std::string n = std::to_string(area);
    const std::string name = "Area " + n;
    std::string list;
    std::string index;
    switch (area % 10) {
      case 0:
        board.files += name + " | c:\\lower\\l" + n + ".lst | " + Time(area, 1) +
                       " | c:\\lower\\l" + n + ".idx | " + Time(area, 2) + "\n";
        list = "C:\\LOWER\\L" + n + ".LST";
        index = "C:\\LOWER\\L" + n + ".IDX";
        break;
      case 1:
        board.files += name + " | exact/e" + n + ".lst | " + Time(area, 3) + " | exact/e" + n +
                       ".idx | " + Time(area, 1) + "\n";
        list = "exact/e" + n + ".lst";
        index = "exact/e" + n + ".idx";
        break;
      case 2:
        list = "C:\\LOWER\\L1*.LST";
        index = "C:\\EXACT\\E?1.IDX";
        break;
      case 3:
        // A device's stamp is the time of the search: against an old file it is always newer.
        list = area % 2 == 0 ? "NUL" : "C:\\EXACT\\E1.LST";
        index = area % 2 == 0 ? "C:\\EXACT\\E1.IDX" : "C:\\LOWER\\CON.LST";
        break;
      case 4:
        if (area % 20 == 4) {
          list = "C:\\LOWER\\NONE" + n + ".LST";
          index = "C:\\NODIR\\X" + n + ".IDX";
        } else {
          // "." makes NODIR this search's final name, in LOWER; names in the missing NODIR are
          // not found (area + 5), though LOWER holds them.
          list = "C:\\LOWER\\NODIR\\.";
          index = "C:\\EXACT\\E1.IDX";
        }
        break;
      case 5:
        board.files += name + " | c:\\lower\\longname" + n + ".list | " + Time(area, 2) +
                       " | c:\\Mixed\\Index" + n + ".Idx | " + Time(area, 5) + "\n";
        list = "C:\\LOWER\\LONGNAME" + n + ".LIST";
        index = "c:\\mixed\\INDEX" + n + ".idx";
        break;
      case 6:
        list = "C:\\LOWER\\L10.LST";
        index = "X";
        break;
      case 7:
        list = "C:\\LOWER";
        index = "C:\\EXACT\\";
        break;
      case 8:
        board.files += name + " | C:\\UPPER\\U" + n + ".LST | " + Time(area, 4) +
                       " | C:\\UPPER\\U" + n + ".IDX | " + Time(area, 4) + "\n";
        list = "C:\\UPPER\\U" + n + ".LST";
        index = "c:\\upper\\u" + n + ".idx";
        break;
      default:
        board.files += name + " | c:\\lower\\s" + n + ".lst | " + Time(area, 6) + " | exact/s" + n +
                       ".idx | " + Time(area, 2) + "\n";
        list = "C:\\Lower\\S" + n + ".Lst";
        index = area % 20 == 19 ? "C:\\LOWER\\NODIR\\S" + n + ".LST" : "exact\\s" + n + ".idx";
        break;
    }
    board.records += name + " | " + list + " | missing | " + index + " | missing\n";
  }
  return board;
}

// The host files first, then FAREA.DAT over the one they wrote. Directories get one old time,
// so that boards laid out apart show the same stamps for them.
void LayOutMixedBoard(const fs::path& directory) {
  const MixedBoard board = MakeMixedBoard();
  tools::LayOutBoard(tools::ParseBoardDescription(board.files), directory);
  tools::LayOutBoard(tools::ParseBoardDescription(board.records), directory);
  const auto old = fs::last_write_time(directory / "exact" / "e1.lst");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
    if (entry.is_directory()) fs::last_write_time(entry.path(), old);
  }
}

// `text` with every stamp of this year (a device's: the time of its search) shown as "now", so
// that runs a second apart compare equal.
std::string WithoutNow(std::string text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string year = std::to_string(100 + local.tm_year % 100).substr(1);
  constexpr size_t kStampWidth = 17;
  constexpr size_t kYearAt = 6;
  for (size_t at = text.find("-" + year + " "); at != std::string::npos;
       at = text.find("-" + year + " ", at + 1)) {
    if (at < kYearAt - 1 || at - (kYearAt - 1) + kStampWidth > text.size()) continue;
    text.replace(at - (kYearAt - 1), kStampWidth, "now" + std::string(kStampWidth - 3, ' '));
  }
  return text;
}

std::vector<std::string> WithoutNow(std::vector<std::string> rows) {
  for (std::string& row : rows) row = WithoutNow(row);
  return rows;
}

struct BinaryRun {
  ProcessResult result;
  std::string batch;
};

BinaryRun RunBinary(const testing_support::TempDir& board, const std::string& width) {
  std::vector<std::string> environment = {"TZ=UTC", "KORVEX_DRIVE_C=" + board.path().string()};
  if (!width.empty()) environment.push_back("KORVEX_LOOKAHEAD=" + width);
  BinaryRun run{run_tests::RunKormak(board.path(), {}, environment), ""};
  run.batch = board.Read("kormakx.bat");
  return run;
}

TEST(LookaheadRunTest, TheBinaryWritesTheSameBytesAtEveryWidth) {
  testing_support::TempDir board;
  LayOutMixedBoard(board.path());
  const BinaryRun sequential = RunBinary(board, "1");
  ASSERT_EQ(sequential.result.status, 0);
  // The board must show what it is made for: due areas, stamps of missing files, devices.
  EXPECT_NE(sequential.batch.find("DUNVREL /F:"), std::string::npos);
  EXPECT_NE(sequential.result.output.find("00-00-80 00:00:00"), std::string::npos);
  EXPECT_NE(WithoutNow(sequential.result.output).find("now "), std::string::npos);
  // 12 is what the machine's own width ("") grows to on a cold cache, 32 on a slow disk.
  for (const std::string width : {"2", "3", "8", "12", "32", ""}) {
    SCOPED_TRACE("KORVEX_LOOKAHEAD=" + width);
    const BinaryRun ahead = RunBinary(board, width);
    EXPECT_EQ(ahead.result.status, sequential.result.status);
    EXPECT_EQ(WithoutNow(ahead.result.output), WithoutNow(sequential.result.output));
    EXPECT_EQ(ahead.batch, sequential.batch);
  }
}

TEST(LookaheadRunTest, RunsInProcessMakeTheSameSearchesAndShowTheSameScreen) {
  BoardRun sequential;
  LayOutMixedBoard(sequential.Dir().path());
  ASSERT_EQ(sequential.Run(" c:\\"), 0);
  ASSERT_NE(sequential.Batch().find("DUNVREL /F:"), std::string::npos);
  for (const unsigned width : {2U, 5U, 16U}) {
    SCOPED_TRACE(std::to_string(width) + " lookups in flight");
    BoardRun ahead(false, {width, false});
    LayOutMixedBoard(ahead.Dir().path());
    EXPECT_EQ(ahead.Run(" c:\\"), 0);
    EXPECT_EQ(WithoutNow(ahead.ShownRows()), WithoutNow(sequential.ShownRows()));
    EXPECT_EQ(ahead.Batch(), sequential.Batch());
    // Most of the board's lookups are plain names: many stats must have come from ahead.
    EXPECT_GT(ahead.Host().StatsTakenAhead(), uint64_t{kAreas / 2});
    for (const DosCallKind kind : {DosCallKind::kFindFirst, DosCallKind::kLength,
                                   DosCallKind::kRead, DosCallKind::kLookAhead}) {
      EXPECT_EQ(ahead.Dos().Calls(kind), sequential.Dos().Calls(kind));
    }
  }
}

// Areas in six lower-case directories, named in capitals, beside a file "D2" and a directory
// "D3" of their own: a directory resolved by its exact name, or past a file of its name, may be
// another than the one a listing read ahead points to.
std::string TwinBoard() {
  std::string board;
  for (int area = 1; area <= kAreas; ++area) {
    const std::string n = std::to_string(area);
    const std::string directory = std::to_string(area % 6);
    board += "Area" + n + " | c:\\d" + directory + "\\a" + n + ".lst | " + Time(area, 2) +
             " | c:\\d" + directory + "\\a" + n + ".idx | " + Time(area, 1) + "\n";
  }
  board += "File | c:\\D2 | 1995-06-01 00:00:00 | c:\\D3\\a3.idx | 1995-06-01 00:00:00\n";
  return board;
}

std::string TwinRecords() {
  std::string records;
  for (int area = 1; area <= kAreas; ++area) {
    const std::string n = std::to_string(area);
    const std::string directory = std::to_string(area % 6);
    records += "Area" + n + " | C:\\D" + directory + "\\A" + n + ".LST | missing | C:\\D" +
               directory + "\\A" + n + ".IDX | missing\n";
  }
  return records;
}

TEST(LookaheadRunTest, ListingsReadAheadChangeNoneOfTheWalksResolutions) {
  const auto run_at = [](unsigned width, BoardRun& run) {
    tools::LayOutBoard(tools::ParseBoardDescription(TwinBoard()), run.Dir().path());
    tools::LayOutBoard(tools::ParseBoardDescription(TwinRecords()), run.Dir().path());
    EXPECT_EQ(run.Run(" c:\\"), 0) << width << " in flight";
  };
  BoardRun sequential;
  run_at(1, sequential);
  // D3 holds no area's files, and D2 is a file: areas there are found only through d2.
  ASSERT_NE(sequential.Batch().find("DUNVREL /F:2\r"), std::string::npos);
  ASSERT_EQ(sequential.Batch().find("DUNVREL /F:3\r"), std::string::npos);
  for (const unsigned width : {2U, 8U}) {
    SCOPED_TRACE(std::to_string(width) + " lookups in flight");
    BoardRun ahead(false, {width, false});
    run_at(width, ahead);
    EXPECT_EQ(ahead.ShownRows(), sequential.ShownRows());
    EXPECT_EQ(ahead.Batch(), sequential.Batch());
    EXPECT_EQ(ahead.Host().DirectoryListingsRead(), sequential.Host().DirectoryListingsRead());
    // The directories met after the first area are listed ahead of the walk.
    EXPECT_GE(ahead.Host().ListingsTakenAhead(), 3U);
  }
}

TEST(LookaheadRunTest, AnAreaFileCutShortDuringTheWalkPassesOverTheSameRecords) {
  const struct {
    int after_length;  // the length call after which FAREA.DAT is cut
    size_t kept_records;
  } cases[] = {{2, 0}, {10, 40}, {40, 70}, {66, 65}, {100, 150}, {150, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("cut to " + std::to_string(c.kept_records) + " records after length call " +
                 std::to_string(c.after_length));
    std::vector<std::string> rows;
    std::string batch;
    for (const unsigned width : {1U, 2U, 4U, 32U}) {
      SCOPED_TRACE(std::to_string(width) + " lookups in flight");
      BoardRun run(false, {width, false});
      LayOutMixedBoard(run.Dir().path());
      const fs::path area_file = run.Dir().path() / "FAREA.DAT";
      run.Dos().AfterCall(DosCallKind::kLength, c.after_length,
                          [&] { fs::resize_file(area_file, c.kept_records * kRecordSize); });
      EXPECT_EQ(run.Run(" c:\\"), 0);
      if (width == 1) {
        // Only the records before the cut and a few read ahead of it remain to be examined.
        EXPECT_FALSE(run.Batch().find("DUNVREL /F:" + std::to_string(c.kept_records + 70) + "\r") !=
                     std::string::npos);
        rows = WithoutNow(run.ShownRows());
        batch = run.Batch();
        continue;
      }
      EXPECT_EQ(WithoutNow(run.ShownRows()), rows);
      EXPECT_EQ(run.Batch(), batch);
    }
  }
}

TEST(LookaheadRunTest, OnABoardThatChangesEveryStampShownIsOneItsFileHad) {
  // Area 1's index goes away while the walk is at area 1: a sequential run shows it missing, a
  // run that looked it up ahead may show the stamp it had until then. Either is a stamp the
  // file had during the run; nothing else is.
  const std::string board =
      run_tests::AreaLine("First", true) + run_tests::AreaLine("Second", false);
  std::vector<std::string> shown_rows;
  for (const bool present : {true, false}) {
    BoardRun run;
    run.LayOut(board);
    if (!present) fs::remove(run.Dir().path() / "First.idx");
    ASSERT_EQ(run.Run(""), 0);
    shown_rows.push_back(run.ShownRows()[5]);
  }
  for (const unsigned width : {1U, 4U}) {
    SCOPED_TRACE(std::to_string(width) + " lookups in flight");
    BoardRun run(false, {width, false});
    run.LayOut(board);
    run.Dos().AfterCall(DosCallKind::kFindFirst, 1,
                        [&] { fs::remove(run.Dir().path() / "First.idx"); });
    ASSERT_EQ(run.Run(""), 0);
    const std::string row = run.ShownRows()[5];
    EXPECT_TRUE(row == shown_rows[0] || row == shown_rows[1]) << row;
    if (width == 1) {
      EXPECT_EQ(row, shown_rows[1]);
    }
  }
}

}  // namespace
