#include "dirent/entry_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "dirent/stamp_text.h"
#include "dos/date_time_words.h"
#include "dos/host_dos.h"
#include "tests/support/register_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;
using testing_support::LocalTime;
using testing_support::SetModificationTime;

constexpr uint16_t kSegment = dos::DataSegment::kSegment;

class EntryLookupTest : public ::testing::Test {
 protected:
  std::filesystem::path Put(std::string_view name, std::time_t when) {
    std::filesystem::path file = dir_.Write(name, "x");
    SetModificationTime(file, when);
    return file;
  }

  testing_support::TempDir dir_;
  dos::HostDos host_dos_{dos::DriveMap{}, dir_.path().string()};
  testing_support::RegisterRecorder dos_{host_dos_};
  dirent::EntryLookup lookup_{dos_};
};

TEST_F(EntryLookupTest, SetsTheTransferAreaThenSearchesWithOnlyTheWordsEachServiceReads) {
  Put("files.lst", LocalTime(1995, 6, 9, 14, 5, 42));
  std::string result = "previous";
  lookup_.LookupEntry("DT", "FILES.LST", result);
  EXPECT_EQ(result, "06-09-95 02:05:42 pm");

  ASSERT_EQ(dos_.calls.size(), 2u);
  dos::RegisterSet set_area;
  set_area.ax = 0x1A00;
  set_area.dx = lookup_.TransferArea();
  set_area.ds = kSegment;
  EXPECT_EQ(dos_.calls[0].interrupt, dos::kDosInterrupt);
  EXPECT_EQ(dos_.calls[0].in, set_area);

  const testing_support::RecordedCall& search = dos_.calls[1];
  dos::RegisterSet find_first = set_area;
  find_first.ax = 0x4E00;
  find_first.cx = 63;
  find_first.dx = search.in.dx;
  EXPECT_EQ(search.interrupt, dos::kDosInterrupt);
  EXPECT_EQ(search.in, find_first);
  EXPECT_NE(search.in.dx, lookup_.TransferArea());
  EXPECT_EQ(search.text_at_ds_dx, "FILES.LST");
  EXPECT_EQ(search.out.flags & dos::kCarryFlag, 0);
}

TEST_F(EntryLookupTest, AWordSetByAnEarlierCallKeepsItsValue) {
  std::string result;
  lookup_.LookupEntry("DT", "ONE.LST", result);
  lookup_.LookupEntry("DT", "TWO.LST", result);
  ASSERT_EQ(dos_.calls.size(), 4u);
  EXPECT_EQ(dos_.calls[0].in.cx, 0);
  EXPECT_EQ(dos_.calls[2].in.ax, 0x1A00);
  EXPECT_EQ(dos_.calls[2].in.cx, 63);
}

TEST_F(EntryLookupTest, HandsTheSearchPathToDosUnchanged) {
  const std::string search_paths[] = {"FILES.LST", " files.lst ", "c:\\x\\*.*", "A?B.L*", ""};
  for (const std::string& search_path : search_paths) {
    dos_.calls.clear();
    std::string result;
    lookup_.LookupEntry("DT", search_path, result);
    ASSERT_EQ(dos_.calls.size(), 2u);
    EXPECT_EQ(dos_.calls[1].text_at_ds_dx, search_path);
    EXPECT_EQ(result.size(), size_t{dirent::kStampTextLength}) << '"' << search_path << '"';
  }
}

TEST_F(EntryLookupTest, AFailedSearchAnswersTheEmptyStampAndLeavesTheEntry) {
  Put("found.lst", LocalTime(2001, 2, 3, 4, 5, 6));
  std::string result;
  lookup_.LookupEntry("DT", "FOUND.LST", result);
  EXPECT_EQ(result, "02-03-01 04:05:06 am");
  const dirent::DirEntry found = lookup_.Entry();

  lookup_.LookupEntry("DT", "MISSING.LST", result);
  EXPECT_EQ(result, "00-00-80 12:00:00 am");
  EXPECT_EQ(lookup_.Entry(), found);
}

TEST_F(EntryLookupTest, FindFirstReturnsTheDosCodeAndLeavesTheEntryUntouched) {
  Put("here.lst", LocalTime(2001, 2, 3, 4, 5, 6));
  const struct {
    std::string search_path;
    int16_t code;
  } cases[] = {
      {"MISSING.LST", 18},
      {"NODIR\\HERE.LST", 3},
      {"*.XYZ", 18},
      {std::string(300, 'A'), 3},  // longer than any path DOS takes
  };
  for (const auto& c : cases) {
    dirent::DirEntry entry;
    entry.name[0] = 'K';
    entry.size = 77;
    const dirent::DirEntry before = entry;
    EXPECT_EQ(lookup_.FindFirstEntry(dirent::kAnyAttribute, c.search_path, entry), c.code)
        << c.search_path;
    EXPECT_EQ(entry, before);
  }
}

TEST_F(EntryLookupTest, FindsADirectoryAndTheFirstWildcardMatch) {
  const std::filesystem::path sub = dir_.MakeDir("subdir");
  SetModificationTime(sub, LocalTime(1999, 12, 31, 23, 59, 58));
  Put("b.lst", LocalTime(2000, 1, 1, 0, 0, 0));
  Put("a.lst", LocalTime(1990, 1, 1, 0, 0, 0));
  std::string result;
  lookup_.LookupEntry("DT", "SUBDIR", result);
  EXPECT_EQ(result, "12-31-99 11:59:58 pm");
  EXPECT_NE(lookup_.Entry().attribute & 0x10, 0);
  lookup_.LookupEntry("DT", "*.LST", result);
  EXPECT_EQ(result, "01-01-90 12:00:00 am");
}

TEST_F(EntryLookupTest, ASecondSearchReplacesEveryFieldButClearsNothingBehindTheName) {
  dir_.Write("longname.txt", "twelve bytes");
  SetModificationTime(dir_.path() / "longname.txt", LocalTime(1995, 6, 9, 14, 5, 42));
  Put("a.b", LocalTime(2010, 10, 10, 10, 10, 10));
  std::string result;
  lookup_.LookupEntry("DT", "LONGNAME.TXT", result);
  EXPECT_EQ(lookup_.Entry().size, 12);
  lookup_.LookupEntry("DT", "A.B", result);
  EXPECT_EQ(result, "10-10-10 10:10:10 am");
  const dirent::DirEntry& entry = lookup_.Entry();
  const std::string name(entry.name.begin(), entry.name.end());
  EXPECT_EQ(name, "A.B\0NAME.TXT\0"s);
  EXPECT_EQ(entry.size, 1);
  EXPECT_EQ(entry.date, dos::PackDate(2010, 10, 10));
  EXPECT_EQ(entry.time, dos::PackTime(10, 10, 10));
}

TEST_F(EntryLookupTest, CopiesEachFieldFromItsOffsetInTheTransferArea) {
  std::span<uint8_t> area = dos_.Memory().Bytes(lookup_.TransferArea(), dos::kTransferAreaSize);
  const uint8_t bytes[dos::kTransferAreaSize] = {
      // 21 bytes of search state
      1,    2,    3,    4,    5,   6,  7,   8,   9,   10, 11,  12,  13,
      14,   15,   16,   17,   18,  19, 20,  21,
      0xA1,                    // attribute
      0xB5, 0x70,              // time word
      0xC9, 0x1E,              // date word
      0x56, 0x34, 0x12, 0x00,  // size, low word first
      'A',  'B',  'C',  '.',  'D', 0,  'o', 'l', 'd', 0,  'x', 'y', 'z'};
  std::copy(std::begin(bytes), std::end(bytes), area.begin());
  dirent::DirEntry entry;
  lookup_.CopyEntry(entry);
  EXPECT_EQ(std::string(entry.name.begin(), entry.name.end()), "ABC.D\0old\0xyz"s);
  EXPECT_EQ(entry.size, 0x123456);
  EXPECT_EQ(entry.date, 0x1EC9);
  EXPECT_EQ(entry.time, 0x70B5);
  EXPECT_EQ(entry.attribute, 0xA1);
}

TEST_F(EntryLookupTest, AnOptionOtherThanDtSearchesButLeavesTheResult) {
  Put("files.lst", LocalTime(1995, 6, 9, 14, 5, 42));
  std::string result = "untouched";
  lookup_.LookupEntry("dt", "FILES.LST", result);
  EXPECT_EQ(result, "untouched");
  EXPECT_EQ(dos_.calls.size(), 2u);
  EXPECT_EQ(lookup_.Entry().date, dos::PackDate(1995, 6, 9));
}

}  // namespace
