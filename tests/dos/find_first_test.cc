// Find first over real temporary directories, through the register interface.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "dos/host_dos.h"
#include "tests/dos/search_call.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DriveMap;
using dos::HostDos;
using testing_support::LocalTime;
using testing_support::ScopedTimeZone;
using testing_support::SearchAnswer;
using testing_support::SearchCall;
using testing_support::SetModificationTime;
using testing_support::TempDir;

constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kNoMoreFiles = 18;

class FindFirstTest : public ::testing::Test {
 protected:
  FindFirstTest()
      : dos_(DriveMap{{'C', root_.path().string()},
                      {'D', root_.MakeDir("d").string()},
                      {'M', (root_.path() / "unmade").string()}},
             root_.path().string()),
        search_(dos_) {}

  SearchAnswer Find(std::string_view specification, uint16_t mask = SearchCall::kAllAttributes) {
    return search_.Find(specification, mask);
  }

  TempDir root_;
  HostDos dos_;
  SearchCall search_;
};

// Which host entry a specification finds, by DOS's matching rules.
TEST_F(FindFirstTest, NamesMatchAsDosMatchesThem) {
  root_.Write("files.lst", "list");
  root_.Write("Area1/Index.Idx", "index");
  root_.Write("longer name.text", "x");
  root_.Write("readme", "x");
  root_.Write(".hidden", "x");
  root_.Write("noext.", "x");
  struct Case {
    const char* specification;
    const char* found;  // nullptr: not found
  } const cases[] = {
      {"C:\\FILES.LST", "FILES.LST"},
      {"c:\\Files.Lst", "FILES.LST"},
      {"C:/files.lst", "FILES.LST"},
      {"C:\\FILES.LSTX", "FILES.LST"},        // the extension is cut to three
      {"C:\\FILES.LST  ", "FILES.LST"},       // trailing blanks do not count
      {"C:\\FILES   .LST", "FILES.LST"},      // nor blanks that pad the name field
      {"C:\\AREA1\\INDEX.IDX", "INDEX.IDX"},  // directories match in any case too
      {"C:\\area1\\index.IDX", "INDEX.IDX"},
      {"C:\\FILES.L?T", "FILES.LST"},
      {"C:\\F*.LST", "FILES.LST"},
      {"C:\\F*X.L*", "FILES.LST"},  // "*" fills its field: the "X" after it does not count
      {"C:\\FILES.LS??", "FILES.LST"},
      {"C:\\FILES.?", nullptr},  // "?" matches a blank too, but not "ST"
      {"C:\\FILES", nullptr},
      {"C:\\README.*", "README"},
      {"C:\\READ????", "README"},
      {"C:\\README.", "README"},
      {"C:\\LONGER NAME.TEXT", "LONGER N.TEX"},  // a long name is found by its full name
      {"C:\\longer name.text", "LONGER N.TEX"},
      {"C:\\LONGER*.*", nullptr},  // but never by a wildcard
      {"C:\\LONGER N.TEX", nullptr},
      {"C:\\.HIDDEN", nullptr},  // names beginning with "." are never matched
      {"C:\\.hidden", nullptr},  // not even by their exact host name
      {"C:\\?HIDDEN", nullptr},
      {"C:\\NOEXT.", "NOEXT"},  // "noext." is no 8.3 name, found by its full name only
      {"C:\\NOEXT", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specification);
    const SearchAnswer answer = Find(c.specification);
    if (c.found == nullptr) {
      EXPECT_TRUE(answer.carry);
    } else {
      ASSERT_FALSE(answer.carry) << "AX=" << answer.ax;
      EXPECT_EQ(answer.ax, 0);
      EXPECT_EQ(answer.Name(), c.found);
    }
  }
}

TEST_F(FindFirstTest, SeveralMatchesComeInTheOrderOfTheirDosForm) {
  // Written in an order that neither the host's listing nor plain byte order would give.
  for (const char* name : {"b.txt", "A.TXT", "ab.txt", "a.doc", "AA"}) root_.Write(name, "x");
  root_.Write("sub/zz.txt", "x");
  root_.Write("sub/y.txt", "x");
  root_.Write("high/\x82t.txt", "x");
  root_.Write("high/zt.txt", "x");
  EXPECT_EQ(Find("C:\\*.*").Name(), "A.DOC");  // a root has no "." and ".."
  EXPECT_EQ(Find("C:\\*.TXT").Name(), "A.TXT");
  EXPECT_EQ(Find("C:\\A?.*").Name(), "A.DOC");  // "A       DOC" before "AA      "
  EXPECT_EQ(Find("C:\\A?").Name(), "AA");
  EXPECT_EQ(Find("C:\\?B.*").Name(), "AB.TXT");
  EXPECT_EQ(Find("C:\\SUB\\*.*").Name(), ".");
  EXPECT_EQ(Find("C:\\SUB\\?").Name(), ".");
  EXPECT_EQ(Find("C:\\SUB\\*.TXT").Name(), "Y.TXT");
  // Without the directory bit in the mask "." and ".." are not matched either.
  EXPECT_EQ(Find("C:\\SUB\\*.*", 0).Name(), "Y.TXT");
  // Code page 437 letters (82h is e acute) order after the ASCII ones, as bytes do.
  EXPECT_EQ(Find("C:\\HIGH\\?T.TXT", 0).Name(), "ZT.TXT");
}

TEST_F(FindFirstTest, FormEqualNamesInOneDirectoryGiveTheSameFirstMatch) {
  root_.Write("foo.txt", "lower");
  root_.Write("FOO.TXT", "upper!");
  const SearchAnswer first = Find("C:\\FOO.TX?");
  ASSERT_FALSE(first.carry);
  EXPECT_EQ(first.Size(), 6u);  // the host bytes decide: "FOO.TXT" < "foo.txt"
  EXPECT_EQ(Find("C:\\Foo.txt").Size(), 6u);
  EXPECT_EQ(Find("C:\\foo.txt").Size(), 5u);  // the exact host name comes first
}

TEST_F(FindFirstTest, AttributesAndTheMaskRule) {
  root_.Write("plain.txt", "x");
  const auto read_only = root_.Write("locked.txt", "x");
  std::filesystem::permissions(
      read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  root_.MakeDir("subdir");
  root_.Write("subdir/inner.txt", "x");
  struct Case {
    const char* specification;
    uint16_t mask;
    bool found;
    uint8_t attribute;
  } const cases[] = {
      {"C:\\PLAIN.TXT", 0x00, true, 0x20},   // archive on a regular file
      {"C:\\LOCKED.TXT", 0x00, true, 0x21},  // read-only never needs a mask bit
      {"C:\\SUBDIR", 0x10, true, 0x10},
      {"C:\\SUBDIR", 0x3F, true, 0x10},
      {"C:\\SUBDIR", 0x06, false, 0},  // hidden and system do not admit a directory
      {"C:\\SUBDIR", 0x00, false, 0},
      {"C:\\SUB*", 0x00, false, 0},
      {"C:\\SUB*", 0x16, true, 0x10},
      {"C:\\PLAIN.TXT", 0x08, false, 0},  // the volume label alone: there is none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.specification) + " mask " + std::to_string(c.mask));
    const SearchAnswer answer = Find(c.specification, c.mask);
    ASSERT_EQ(!answer.carry, c.found) << "AX=" << answer.ax;
    if (c.found) {
      EXPECT_EQ(answer.Attribute(), c.attribute);
    }
  }
  EXPECT_EQ(Find("C:\\PLAIN.TXT", 0x08).ax, kNoMoreFiles);
  EXPECT_EQ(Find("C:\\SUBDIR", 0x00).ax, kFileNotFound);
  EXPECT_EQ(Find("C:\\SUB*", 0x00).ax, kNoMoreFiles);
}

TEST_F(FindFirstTest, DateAndTimeWordsInLocalTime) {
  struct Case {
    const char* zone;
    int year, month, day, hour, minute, second;
    uint16_t date, time;
  } const cases[] = {
      {"UTC0", 1995, 6, 9, 14, 5, 43, 0x1EC9, 0x70B5},  // 43 s: the seconds field is 21
      {"EST5EDT,M3.2.0,M11.1.0", 1995, 6, 9, 14, 5, 42, 0x1EC9, 0x70B5},
      {"IST-5:30", 2024, 2, 29, 23, 59, 59, 0x585D, 0xBF7D},
      {"UTC0", 1980, 1, 1, 0, 0, 0, 0x0021, 0x0000},
      {"UTC0", 1979, 12, 31, 23, 59, 59, 0x0021, 0x0000},  // before 1980: its first second
      {"EST5EDT,M3.2.0,M11.1.0", 1970, 1, 2, 0, 0, 0, 0x0021, 0x0000},
      {"UTC0", 2107, 12, 31, 23, 59, 59, 0xFF9F, 0xBF7D},
      {"UTC0", 2108, 1, 1, 0, 0, 0, 0xFF9F, 0xBF7D},  // after 2107: its last even second
  };
  const auto file = root_.Write("stamp.dat", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year));
    ScopedTimeZone zone(c.zone);
    SetModificationTime(file, LocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second));
    const SearchAnswer answer = Find("C:\\STAMP.DAT");
    ASSERT_FALSE(answer.carry);
    EXPECT_EQ(answer.Date(), c.date);
    EXPECT_EQ(answer.Time(), c.time);
  }
}

TEST_F(FindFirstTest, TheSameInstantGivesTheWordsOfEachZone) {
  const auto file = root_.Write("stamp.dat", "x");
  constexpr std::time_t kNoonUtc = 803736000;  // 1995-06-21 12:00:00 UTC
  SetModificationTime(file, kNoonUtc);
  ScopedTimeZone utc("UTC0");
  EXPECT_EQ(Find("C:\\STAMP.DAT").Time(), 12 << 11);
  ScopedTimeZone india("IST-5:30");
  EXPECT_EQ(Find("C:\\STAMP.DAT").Time(), (17 << 11) | (30 << 5));
}

TEST_F(FindFirstTest, SizesAreThirtyTwoBitsAndDirectoriesHaveNone) {
  root_.Write("small.dat", std::string(1234, 'x'));
  const auto big = root_.Write("big.dat", "");
  std::filesystem::resize_file(big, (uint64_t{1} << 32) + 10);  // sparse
  root_.Write("dir/x", "x");
  EXPECT_EQ(Find("C:\\SMALL.DAT").Size(), 1234u);
  EXPECT_EQ(Find("C:\\BIG.DAT").Size(), 0xFFFFFFFFu);
  EXPECT_EQ(Find("C:\\DIR").Size(), 0u);
}

TEST_F(FindFirstTest, DrivesRootsAndRelativePaths) {
  root_.Write("top.txt", "x");
  root_.Write("d/onD.txt", "x");
  root_.Write("sub/deeper/leaf.txt", "x");
  root_.Write(".dotdir/leaf.txt", "x");
  struct Case {
    const char* specification = nullptr;
    const char* found = nullptr;  // nullptr: not found, with `code`
    uint16_t code = 0;
  } const cases[] = {
      {"C:\\TOP.TXT", "TOP.TXT"},
      {"C:TOP.TXT", "TOP.TXT"},  // drive-relative: from the drive's root
      {"d:\\ONd.TXT", "OND.TXT"},
      {"D:OND.TXT", "OND.TXT"},
      {"E:\\TOP.TXT", nullptr, kPathNotFound},  // no such drive
      {"C:\\SUB\\..\\TOP.TXT", "TOP.TXT"},
      {"C:\\..\\..\\TOP.TXT", "TOP.TXT"},  // ".." at the root stays there
      {"D:\\..\\TOP.TXT", nullptr, kFileNotFound},
      {"M:\\TOP.TXT", nullptr, kPathNotFound},         // a drive whose directory is missing
      {"M:*.*", nullptr, kPathNotFound},               // D:'s root is not C:'s
      {"C:\\SUB\\.\\DEEPER\\\\LEAF.TXT", "LEAF.TXT"},  // "." and repeated separators
      {"C:\\SUB/DEEPER\\leaf.txt", "LEAF.TXT"},
      {"SUB\\DEEPER\\LEAF.TXT", "LEAF.TXT"},  // relative to the current directory
      {"sub\\deeper\\..\\..\\top.txt", "TOP.TXT"},
      {"C:\\SUB\\DEEPER\\..\\..\\SUB", "SUB"},
      {"C:\\NOWHERE\\TOP.TXT", nullptr, kPathNotFound},
      {"C:\\TOP.TXT\\LEAF.TXT", nullptr, kPathNotFound},  // a file is no directory
      {"C:\\S*\\DEEPER\\LEAF.TXT", nullptr,
       kPathNotFound},  // wildcards count only in the last component
      {"C:\\SUB\\DEEPE?\\LEAF.TXT", nullptr, kPathNotFound},
      {"C:\\.dotdir\\LEAF.TXT", nullptr, kPathNotFound},  // DOS cannot see ".dotdir"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specification);
    const SearchAnswer answer = Find(c.specification);
    if (c.found == nullptr) {
      EXPECT_TRUE(answer.carry);
      EXPECT_EQ(answer.ax, c.code);
    } else {
      ASSERT_FALSE(answer.carry) << "AX=" << answer.ax;
      EXPECT_EQ(answer.Name(), c.found);
    }
  }
}

TEST_F(FindFirstTest, AbsoluteHostPathsWithoutADrive) {
  root_.Write("Top.Txt", "x");
  const std::string host = root_.path().string();
  EXPECT_EQ(Find(host + "/TOP.TXT").Name(), "TOP.TXT");
  EXPECT_EQ(Find(host + "\\top.txt").Name(), "TOP.TXT");
  // At the host's root ".." stays there too.
  EXPECT_EQ(Find("/../.." + host + "/top.txt").Name(), "TOP.TXT");
}

TEST(DriveMapTest, CIsTheHostRootUnlessSetAndOtherLettersComeFromTheEnvironment) {
  TempDir dir;
  dir.Write("mapped.txt", "x");
  std::optional<testing_support::ScopedVariable> c_drive;
  c_drive.emplace("KORVEX_DRIVE_C", std::nullopt);
  const testing_support::ScopedVariable q_drive("KORVEX_DRIVE_Q", dir.path().string());
  const testing_support::ScopedVariable empty("KORVEX_DRIVE_E", "");  // counts as not set
  const testing_support::ScopedVariable two_letters("KORVEX_DRIVE_FX", dir.path().string());
  dos::DriveMap drives = dos::DriveMapFromEnvironment();
  EXPECT_EQ(drives.at('C'), "/");
  EXPECT_EQ(drives.at('Q'), dir.path().string());
  EXPECT_EQ(drives.count('D'), 0u);
  EXPECT_EQ(drives.count('E'), 0u);
  EXPECT_EQ(drives.count('F'), 0u);

  HostDos dos(drives);
  SearchCall search(dos);
  EXPECT_EQ(search.Find("Q:\\MAPPED.TXT").Name(), "MAPPED.TXT");
  EXPECT_EQ(search.Find("C:" + dir.path().string() + "/MAPPED.TXT").Name(), "MAPPED.TXT");
  EXPECT_EQ(search.Find("D:\\MAPPED.TXT").ax, kPathNotFound);

  c_drive.emplace("KORVEX_DRIVE_C", dir.path().string());
  drives = dos::DriveMapFromEnvironment();
  EXPECT_EQ(drives.at('C'), dir.path().string());
}

TEST_F(FindFirstTest, DeviceNamesAreFoundInEveryDirectory) {
  root_.Write("sub/nul.txt", "a host file that the device hides");
  ScopedTimeZone utc("UTC0");
  for (const auto& [specification, device] : {std::pair{"NUL", "NUL"},
                                              {"C:\\SUB\\NUL.TXT", "NUL"},
                                              {"c:\\con", "CON"},
                                              {"C:\\SUB\\Clock$", "CLOCK$"},
                                              {"LPT1.DOC", "LPT1"},
                                              {"D:COM4", "COM4"},
                                              {"C:\\AUX.", "AUX"},
                                              {"C:\\PRN", "PRN"}}) {
    SCOPED_TRACE(specification);
    const std::time_t before = std::time(nullptr);
    const SearchAnswer answer = Find(specification);
    ASSERT_FALSE(answer.carry) << "AX=" << answer.ax;
    EXPECT_EQ(answer.Name(), device);
    EXPECT_EQ(answer.Attribute(), 0x40);
    EXPECT_EQ(answer.Size(), 0u);
    // The current date: today's date word (the search ran between these two readings).
    std::tm today{};
    gmtime_r(&before, &today);
    const uint16_t date = static_cast<uint16_t>(((today.tm_year - 80) << 9) |
                                                ((today.tm_mon + 1) << 5) | today.tm_mday);
    const std::time_t after = std::time(nullptr);
    std::tm later{};
    gmtime_r(&after, &later);
    if (later.tm_mday == today.tm_mday) {
      EXPECT_EQ(answer.Date(), date);
    }
  }
  EXPECT_EQ(Find("C:\\NOWHERE\\NUL").ax, kPathNotFound);  // the directory must exist
  EXPECT_EQ(Find("C:\\NU?").ax, kNoMoreFiles);            // no device by wildcard
  EXPECT_EQ(Find("C:\\NULL").ax, kFileNotFound);
  EXPECT_EQ(Find("C:\\COM5").ax, kFileNotFound);
}

TEST_F(FindFirstTest, EachFailureCodeLeavesTheTransferAreaAlone) {
  root_.Write("here.txt", "x");
  root_.Write("sub/x", "x");
  struct Case {
    const char* specification;
    uint16_t code;
  } const cases[] = {
      {"C:\\MISSING.TXT", kFileNotFound},
      {"C:\\SUB\\MISSING", kFileNotFound},
      {"C:\\MISSING\\HERE.TXT", kPathNotFound},
      {"X:\\HERE.TXT", kPathNotFound},
      {"C:\\*\\HERE.TXT", kPathNotFound},
      {"C:\\SUB\\", kPathNotFound},  // no name to find
      {"C:\\", kPathNotFound},
      {"", kPathNotFound},
      {"C:\\MISS*.*", kNoMoreFiles},
      {"C:\\SUB\\Q*.*", kNoMoreFiles},
      {"C:\\A.B.*", kNoMoreFiles},  // no DOS name has two dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specification);
    std::span<uint8_t> area = search_.Area();
    std::fill(area.begin(), area.end(), uint8_t{0xA5});
    const SearchAnswer answer = Find(c.specification);
    EXPECT_TRUE(answer.carry);
    EXPECT_EQ(answer.ax, c.code);
    EXPECT_TRUE(
        std::all_of(answer.area.begin(), answer.area.end(), [](uint8_t b) { return b == 0xA5; }));
  }
}

TEST_F(FindFirstTest, TheNameIsWrittenWithItsZeroByteAndNothingBehindIt) {
  root_.Write("a", "x");
  root_.Write("longname.ext", "xyz");
  ASSERT_EQ(Find("C:\\LONGNAME.EXT").Name(), "LONGNAME.EXT");
  const SearchAnswer answer = Find("C:\\A");
  ASSERT_FALSE(answer.carry);
  const uint8_t* name = &answer.area[dos::kNameOffset];
  EXPECT_EQ(name[0], 'A');
  EXPECT_EQ(name[1], 0);
  // Left from the search before: "LONGNAME.EXT" behind "A\0".
  EXPECT_EQ(std::string(name + 2, name + 12), "NGNAME.EXT");
  EXPECT_EQ(name[12], 0);
  EXPECT_EQ(answer.Size(), 1u);  // while every field before the name is the new entry's
}

TEST_F(FindFirstTest, ListingsAreReadOncePerDirectoryAndNotForExactNames) {
  root_.Write("AREA/FILES.LST", "x");
  root_.Write("AREA/FILES.IDX", "x");
  root_.Write("other/one.txt", "x");
  EXPECT_FALSE(Find("C:\\AREA\\FILES.LST").carry);
  EXPECT_FALSE(Find(root_.path().string() + "/AREA/FILES.IDX").carry);
  EXPECT_EQ(dos_.DirectoryListingsRead(), 0u);
  for (int i = 0; i < 100; ++i) {
    ASSERT_FALSE(Find("C:\\area\\files.lst").carry);
    ASSERT_FALSE(Find("C:\\AREA\\files.idx").carry);
    ASSERT_TRUE(Find("C:\\AREA\\MISSING").carry);
  }
  // The root (to find "area") and AREA itself.
  EXPECT_EQ(dos_.DirectoryListingsRead(), 2u);
  EXPECT_FALSE(Find("C:\\OTHER\\*.TXT").carry);
  EXPECT_FALSE(Find("C:\\OTHER\\O*.*").carry);
  EXPECT_EQ(dos_.DirectoryListingsRead(), 3u);
}

}  // namespace

// After the first lookup in a directory the next ones resolve from its kept listing: they must
// still see a file or directory removed since, and an exactly named file made since.
TEST_F(FindFirstTest, KeptListingsStillSeeWhatChangedOnTheDisk) {
  root_.Write("area/files.lst", "list");
  root_.Write("area/files.idx", "index");
  ASSERT_FALSE(Find("C:\\AREA\\FILES.LST").carry);
  ASSERT_FALSE(Find("C:\\area\\Files.Idx").carry);  // "area" itself remembered as spelt
  std::filesystem::remove(root_.path() / "area/files.lst");
  const SearchAnswer removed = Find("C:\\AREA\\FILES.LST");
  EXPECT_TRUE(removed.carry);
  EXPECT_EQ(removed.ax, kFileNotFound);
  EXPECT_EQ(Find("C:\\AREA\\FILES.IDX").Size(), 5u);

  root_.Write("area/FILES.IDX", "made later");
  root_.Write("area/later.txt", "x");
  EXPECT_EQ(Find("C:\\area\\FILES.IDX").Size(), 10u);  // the exact name before the listed one
  EXPECT_EQ(Find("C:\\area\\later.txt").Size(), 1u);
  // Under another spelling the kept listing decides, and it does not know the later file.
  EXPECT_EQ(Find("C:\\AREA\\LATER.TXT").ax, kFileNotFound);

  std::filesystem::remove_all(root_.path() / "area");
  for (const char* specification : {"C:\\AREA\\FILES.IDX", "C:\\area\\Files.Idx"}) {
    const SearchAnswer gone = Find(specification);
    EXPECT_TRUE(gone.carry) << specification;
    EXPECT_EQ(gone.ax, kPathNotFound) << specification;
  }
  EXPECT_EQ(dos_.DirectoryListingsRead(), 2u);
}

TEST_F(FindFirstTest, KeptListingsGiveTheExactNameFirst) {
  root_.Write("sub/foo.txt", "lower");
  root_.Write("sub/FOO.TXT", "upper!");
  root_.Write("sub/files.lst", "x");
  root_.Write("sub/FILES.LSTX", "longer!");
  struct Case {
    const char* specification;
    uint32_t size;
  } const cases[] = {
      {"C:\\SUB\\foo.txt", 5},
      {"C:\\SUB\\Foo.txt", 6},     // no exact name: the first of the form
      {"C:\\SUB\\FILES.LSTX", 7},  // exact, though no 8.3 name
      {"C:\\SUB\\files.lstx", 1},  // the extension cut to three
  };
  // The first round lists the directory, the second resolves from the kept listing.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(Find(c.specification).Size(), c.size) << c.specification << " round " << round;
    }
  }
}
