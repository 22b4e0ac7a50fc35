// Find first over real temporary directories, through the register interface.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "dos/date_time_words.h"
#include "dos/find_first_client.h"
#include "dos/host_dos.h"
#include "tests/support/linux_only.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DriveMap;
using dos::HostDos;
using testing_support::LocalTime;
using testing_support::ScopedTimeZone;
using testing_support::SetModificationTime;
using testing_support::TempDir;

constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kAllAttributes = 0x3F;

// One search as a program makes it: the client's own transfer area set, then find first.
dos::SearchOutcome Search(dos::FindFirstClient& client, std::string_view search_path,
                          uint16_t mask = kAllAttributes) {
  client.SetTransferArea(client.TransferAreaOffset());
  return client.FindFirst(mask, search_path);
}

// A search and its answer: the name found, or nullptr and the code it fails with.
struct FindCase {
  const char* search_path = nullptr;
  const char* found = nullptr;
  uint16_t code = 0;
};

class FindFirstTest : public ::testing::Test {
 protected:
  void ExpectFinds(const FindCase& c) {
    SCOPED_TRACE(std::string("\"") + c.search_path + "\"");
    const dos::SearchOutcome answer = Find(c.search_path);
    if (c.found == nullptr) {
      EXPECT_FALSE(answer.found);
      EXPECT_EQ(answer.code, c.code);
    } else {
      ASSERT_TRUE(answer.found) << "AX=" << answer.code;
      EXPECT_EQ(search_.TransferArea().Name(), c.found);
    }
  }

  FindFirstTest()
      : dos_(DriveMap{{'C', root_.path().string()},
                      {'D', root_.MakeDir("d").string()},
                      {'M', (root_.path() / "unmade").string()}},
             root_.path().string()),
        search_(dos_) {}

  dos::SearchOutcome Find(std::string_view search_path, uint16_t mask = kAllAttributes) {
    return Search(search_, search_path, mask);
  }
  // The entry that a search for `search_path` left in the transfer area.
  dos::TransferAreaView Found(std::string_view search_path, uint16_t mask = kAllAttributes) {
    Find(search_path, mask);
    return search_.TransferArea();
  }
  std::span<uint8_t> AreaBytes() {
    return dos_.Memory().Bytes(search_.TransferAreaOffset(), dos::kTransferAreaSize);
  }

  TempDir root_;
  HostDos dos_;
  dos::FindFirstClient search_;
};

// Which host entry a search_path finds, by DOS's matching rules.
TEST_F(FindFirstTest, NamesMatchAsDosMatchesThem) {
  root_.Write("files.lst", "list");
  root_.Write("Area1/Index.Idx", "index");
  root_.Write("longer name.text", "x");
  root_.Write("readme", "x");
  root_.Write(".hidden", "x");
  root_.Write("noext.", "x");
  struct Case {
    const char* search_path;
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
      // DOS cuts a long name to its 8.3 form (LONGER N.TEX) before it looks: the full name
      // finds nothing, as in DOSBox.
      {"C:\\LONGER NAME.TEXT", nullptr},
      {"C:\\longer name.text", nullptr},
      // A name that is no 8.3 name is seen by the one DOSBox makes up for it, by a wildcard too.
      {"C:\\LONGER~1.TEX", "LONGER~1.TEX"},
      {"C:\\LONGER*.*", "LONGER~1.TEX"},
      {"C:\\LONGER N.TEX", nullptr},
      {"C:\\.HIDDEN", nullptr},  // names beginning with "." are not matched as written
      {"C:\\.hidden", nullptr},  // not even by their exact host name
      {"C:\\?HIDDEN", nullptr},
      {"C:\\HIDDEN~1", "HIDDEN~1"},  // but by the name DOSBox makes up
      {"C:\\NOEXT.", "NOEXT"},       // "noext." is seen as NOEXT, with or without its dot
      {"C:\\NOEXT", "NOEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search_path);
    const dos::SearchOutcome answer = Find(c.search_path);
    if (c.found == nullptr) {
      EXPECT_FALSE(answer.found);
    } else {
      ASSERT_TRUE(answer.found) << "AX=" << answer.code;
      EXPECT_EQ(search_.TransferArea().Name(), c.found);
    }
  }
}

TEST_F(FindFirstTest, SeveralMatchesComeInTheOrderOfTheirDosForm) {
  // Written in an order that neither the host's listing nor plain byte order would give.
  for (const char* name : {"b.txt", "A.TXT", "ab.txt", "a.doc", "AA", "s.lst"}) {
    root_.Write(name, "x");
  }
  root_.Write("sub/zz.txt", "x");
  root_.Write("sub/y.txt", "x");
  root_.Write("high/\x82t.txt", "x");
  root_.Write("high/zt.txt", "x");
  // A root has no "." and ".."; with the directory bit in the mask the directories that match
  // come first (the fixture's D, then HIGH and SUB), as in DOSBox.
  EXPECT_EQ(Found("C:\\*.*").Name(), "D");
  EXPECT_EQ(Found("C:\\*.*", 0).Name(), "A.DOC");
  EXPECT_EQ(Found("C:\\S*.*").Name(), "SUB");  // before S.LST, first in DOS order
  EXPECT_EQ(Found("C:\\S*.*", 0).Name(), "S.LST");
  EXPECT_EQ(Found("C:\\*.TXT").Name(), "A.TXT");
  EXPECT_EQ(Found("C:\\A?.*").Name(), "A.DOC");  // "A       DOC" before "AA      "
  EXPECT_EQ(Found("C:\\A?").Name(), "AA");
  EXPECT_EQ(Found("C:\\?B.*").Name(), "AB.TXT");
  EXPECT_EQ(Found("C:\\SUB\\*.*").Name(), ".");
  EXPECT_EQ(Found("C:\\SUB\\?").Name(), ".");
  EXPECT_EQ(Found("C:\\SUB\\*.TXT").Name(), "Y.TXT");
  // Without the directory bit in the mask "." and ".." are not matched either.
  EXPECT_EQ(Found("C:\\SUB\\*.*", 0).Name(), "Y.TXT");
  // Code page 437 letters (82h is e acute) order after the ASCII ones, as bytes do.
  EXPECT_EQ(Found("C:\\HIGH\\?T.TXT", 0).Name(), "ZT.TXT");
}

TEST_F(FindFirstTest, FormEqualNamesInOneDirectoryGiveTheSameFirstMatch) {
  KORMAK_LINUX_ONLY("names that differ only in case are one file on Windows");
  root_.Write("foo.txt", "lower");
  root_.Write("FOO.TXT", "upper!");
  const dos::SearchOutcome first = Find("C:\\FOO.TX?");
  ASSERT_TRUE(first.found);
  EXPECT_EQ(search_.TransferArea().Size(), 6u);  // the host bytes decide: "FOO.TXT" < "foo.txt"
  EXPECT_EQ(Found("C:\\Foo.txt").Size(), 6u);
  EXPECT_EQ(Found("C:\\foo.txt").Size(), 5u);  // the exact host name comes first
}

TEST_F(FindFirstTest, AttributesAndTheMaskRule) {
  root_.Write("plain.txt", "x");
  const auto read_only = root_.Write("locked.txt", "x");
  std::filesystem::permissions(
      read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  root_.MakeDir("subdir");
  root_.Write("subdir/inner.txt", "x");
  struct Case {
    const char* search_path;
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
    SCOPED_TRACE(std::string(c.search_path) + " mask " + std::to_string(c.mask));
    const dos::SearchOutcome answer = Find(c.search_path, c.mask);
    ASSERT_EQ(answer.found, c.found) << "AX=" << answer.code;
    if (c.found) {
      EXPECT_EQ(search_.TransferArea().Attribute(), c.attribute);
    }
  }
  EXPECT_EQ(Find("C:\\PLAIN.TXT", 0x08).code, kNoMoreFiles);
  EXPECT_EQ(Find("C:\\SUBDIR", 0x00).code, kNoMoreFiles);
  EXPECT_EQ(Find("C:\\SUB*", 0x00).code, kNoMoreFiles);
}

TEST_F(FindFirstTest, DateAndTimeWordsInLocalTime) {
  KORMAK_LINUX_ONLY("Windows takes the machine's zone, not one set inside the process");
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
    const dos::SearchOutcome answer = Find("C:\\STAMP.DAT");
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(search_.TransferArea().Date(), c.date);
    EXPECT_EQ(search_.TransferArea().Time(), c.time);
  }
}

TEST_F(FindFirstTest, TheSameInstantGivesTheWordsOfEachZone) {
  KORMAK_LINUX_ONLY("Windows takes the machine's zone, not one set inside the process");
  const auto file = root_.Write("stamp.dat", "x");
  constexpr std::time_t kNoonUtc = 803736000;  // 1995-06-21 12:00:00 UTC
  SetModificationTime(file, kNoonUtc);
  ScopedTimeZone utc("UTC0");
  EXPECT_EQ(Found("C:\\STAMP.DAT").Time(), dos::PackTime(12, 0, 0));
  ScopedTimeZone india("IST-5:30");
  EXPECT_EQ(Found("C:\\STAMP.DAT").Time(), dos::PackTime(17, 30, 0));
}

TEST_F(FindFirstTest, SizesAreThirtyTwoBitsAndDirectoriesHaveNone) {
  root_.Write("small.dat", std::string(1234, 'x'));
  const auto big = root_.Write("big.dat", "");
  std::filesystem::resize_file(big, (uint64_t{1} << 32) + 10);  // sparse
  root_.Write("dir/x", "x");
  EXPECT_EQ(Found("C:\\SMALL.DAT").Size(), 1234u);
  EXPECT_EQ(Found("C:\\BIG.DAT").Size(), 0xFFFFFFFFu);
  EXPECT_EQ(Found("C:\\DIR").Size(), 0u);
}

TEST_F(FindFirstTest, DrivesRootsAndRelativePaths) {
  root_.Write("top.txt", "x");
  root_.Write("d/onD.txt", "x");
  root_.Write("sub/deeper/leaf.txt", "x");
  root_.Write(".dotdir/leaf.txt", "x");
  const FindCase cases[] = {
      {"C:\\TOP.TXT", "TOP.TXT"},
      {"C:TOP.TXT", "TOP.TXT"},  // drive-relative: from the drive's root
      {"d:\\ONd.TXT", "OND.TXT"},
      {"D:OND.TXT", "OND.TXT"},
      {"E:\\TOP.TXT", nullptr, kPathNotFound},  // no such drive
      {"C:\\SUB\\..\\TOP.TXT", "TOP.TXT"},
      {"C:\\..\\..\\TOP.TXT", "TOP.TXT"},  // ".." at the root stays there
      {"D:\\..\\TOP.TXT", nullptr, kNoMoreFiles},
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
  for (const FindCase& c : cases) ExpectFinds(c);
}

// Blanks that end a component are padding, after "." and ".." too; blanks alone name the
// directory before them, except at the start of a relative path. What the command line
// leaves where the switch was ("C:\BBS\   \FAREA.DAT") must lead where DOS goes.
TEST_F(FindFirstTest, BlanksAfterDotsAndBlanksAlone) {
  root_.Write("top.txt", "x");
  root_.Write("bbs/farea.dat", "x");
  root_.Write("bbs/sub/leaf.txt", "x");
  const FindCase cases[] = {
      {"C:   \\BBS\\FAREA.DAT", "FAREA.DAT"},
      {"C:\\BBS\\   \\FAREA.DAT", "FAREA.DAT"},
      {"C:\\BBS   \\FAREA.DAT", "FAREA.DAT"},
      {"C:\\BBS\\.   \\FAREA.DAT", "FAREA.DAT"},
      {"C:\\BBS\\SUB\\..   \\FAREA.DAT", "FAREA.DAT"},
      {".   \\BBS\\FAREA.DAT", "FAREA.DAT"},
      {"BBS\\SUB\\..  \\..\\TOP.TXT", "TOP.TXT"},
      {"C:\\BBS\\   ", "BBS"},      // blanks alone as the last name: the directory before
      {"C:\\BBS\\SUB\\..", "BBS"},  // ".." as the last name: the directory it leads to
      {"  \\BBS\\FAREA.DAT", nullptr, kPathNotFound},        // no directory before the blanks
      {"  ", nullptr, kNoMoreFiles},                         // a name of blanks, which no entry has
      {"C:\\BBS\\.. .\\FAREA.DAT", nullptr, kPathNotFound},  // a blank inside is no padding
      // A ".." that climbs above the current directory names a directory, not an entry, as
      // ".." to a drive's root and "." do.
      {"..", nullptr, kPathNotFound},
      {"..  ", nullptr, kPathNotFound},
      {"BBS\\..\\..", nullptr, kPathNotFound},
      {"C:\\BBS\\..", nullptr, kPathNotFound},
      {".", nullptr, kPathNotFound},
  };
  for (const FindCase& c : cases) ExpectFinds(c);
}

TEST_F(FindFirstTest, AbsoluteHostPathsWithoutADrive) {
  KORMAK_LINUX_ONLY("a Windows host path begins with its drive");
  root_.Write("Top.Txt", "x");
  const std::string host = root_.path().string();
  EXPECT_EQ(Found(host + "/TOP.TXT").Name(), "TOP.TXT");
  EXPECT_EQ(Found(host + "\\top.txt").Name(), "TOP.TXT");
  // A host path takes the host's names, also those with characters DOS refuses in a name.
  root_.Write("c++/top.txt", "x");
  EXPECT_EQ(Found(host + "/c++/top.txt").Name(), "TOP.TXT");
  EXPECT_EQ(Found("c++\\TOP.TXT").Name(), "TOP.TXT");
  EXPECT_FALSE(Find("C:\\C++\\TOP.TXT").found);
  // At the host's root ".." stays there too.
  EXPECT_EQ(Found("/../.." + host + "/top.txt").Name(), "TOP.TXT");
}

TEST(DriveMapTest, CIsTheHostRootUnlessSetAndOtherLettersComeFromTheEnvironment) {
  KORMAK_LINUX_ONLY("C: is the host's \"/\" on Linux only; Windows drives are its own");
  TempDir dir;
  dir.Write("mapped.txt", "x");
  const testing_support::ScopedVariable no_configuration("KORVEX_DOSBOX_CONF", std::nullopt);
  std::optional<testing_support::ScopedVariable> c_drive;
  c_drive.emplace("KORVEX_DRIVE_C", std::nullopt);
  const testing_support::ScopedVariable q_drive("KORVEX_DRIVE_Q", dir.path().string());
  const testing_support::ScopedVariable empty("KORVEX_DRIVE_E", "");  // counts as not set
  const testing_support::ScopedVariable two_letters("KORVEX_DRIVE_FX", dir.path().string());
  dos::DriveMap drives = dos::DrivesFromEnvironment().drives;
  EXPECT_EQ(drives.at('C'), "/");
  EXPECT_EQ(drives.at('Q'), dir.path().string());
  EXPECT_EQ(drives.count('D'), 0u);
  EXPECT_EQ(drives.count('E'), 0u);
  EXPECT_EQ(drives.count('F'), 0u);

  HostDos dos(drives);
  dos::FindFirstClient search(dos);
  ASSERT_TRUE(Search(search, "Q:\\MAPPED.TXT").found);
  EXPECT_EQ(search.TransferArea().Name(), "MAPPED.TXT");
  // C: is the host's root: its 8.3 names are found by their DOS paths.
  ASSERT_TRUE(Search(search, "C:\\ETC\\PASSWD").found);
  EXPECT_EQ(search.TransferArea().Name(), "PASSWD");
  EXPECT_EQ(Search(search, "D:\\MAPPED.TXT").code, kPathNotFound);

  c_drive.emplace("KORVEX_DRIVE_C", dir.path().string());
  drives = dos::DrivesFromEnvironment().drives;
  EXPECT_EQ(drives.at('C'), dir.path().string());
}

TEST_F(FindFirstTest, DeviceNamesAreFoundInEveryDirectory) {
  root_.Write("sub/nul.txt", "a host file that the device hides");
  ScopedTimeZone utc("UTC0");
  for (const auto& [search_path, device] : {std::pair{"NUL", "NUL"},
                                            {"C:\\SUB\\NUL.TXT", "NUL"},
                                            {"c:\\con", "CON"},
                                            {"C:\\SUB\\Clock$", "CLOCK$"},
                                            {"LPT1.DOC", "LPT1"},
                                            {"D:COM4", "COM4"},
                                            {"C:\\AUX.", "AUX"},
                                            {"C:\\PRN", "PRN"}}) {
    SCOPED_TRACE(search_path);
    const std::time_t before = std::time(nullptr);
    const dos::SearchOutcome answer = Find(search_path);
    ASSERT_TRUE(answer.found) << "AX=" << answer.code;
    EXPECT_EQ(search_.TransferArea().Name(), device);
    EXPECT_EQ(search_.TransferArea().Attribute(), 0x40);
    EXPECT_EQ(search_.TransferArea().Size(), 0u);
    // The current date: today's date word (the search ran between these two readings).
    const std::tm today = *std::gmtime(&before);
    const uint16_t date = dos::PackDate(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    const std::time_t after = std::time(nullptr);
    const std::tm later = *std::gmtime(&after);
    if (later.tm_mday == today.tm_mday) {
      EXPECT_EQ(search_.TransferArea().Date(), date);
    }
  }
  EXPECT_EQ(Find("C:\\NOWHERE\\NUL").code, kPathNotFound);  // the directory must exist
  EXPECT_EQ(Find("C:\\NU?").code, kNoMoreFiles);            // no device by wildcard
  EXPECT_EQ(Find("C:\\NULL").code, kNoMoreFiles);
  EXPECT_EQ(Find("C:\\COM5").code, kNoMoreFiles);
}

// A device used as a directory leads nowhere, as on DOS: the path is not found, and the host
// is not asked for the device (Windows would take every such name for its device and fail).
TEST_F(FindFirstTest, ADeviceUsedAsADirectoryIsNoPath) {
  root_.Write("sub/x.lst", "x");
  for (const char* search_path :
       {"C:\\LPT1\\FAREA.DAT", "CON\\X.LST", "C:\\NUL\\A", "C:\\CON.TXT\\X", "C:\\SUB\\AUX\\X.LST",
        "D:PRN\\X.LST", "C:\\LPT1\\*.*"}) {
    SCOPED_TRACE(search_path);
    EXPECT_EQ(Find(search_path).code, kPathNotFound);
    const dos::DosResult<dos::FileHandle> opened = dos_.Open(search_path, dos::OpenMode::kRead);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().Code(), kPathNotFound);
  }
  // Names that are devices on Windows only are names like any other here.
  EXPECT_EQ(Find("C:\\COM5\\X.LST").code, kPathNotFound);
  EXPECT_EQ(Find("C:\\SUB\\LPT9.LST").code, kNoMoreFiles);
  EXPECT_TRUE(dos_.HostFaults().empty()) << dos_.HostFaults().front().host_path;
}

TEST_F(FindFirstTest, EachFailureCodeLeavesTheTransferAreaAlone) {
  root_.Write("here.txt", "x");
  root_.Write("sub/x", "x");
  root_.Write("fil;es.lst", "a host name DOS cannot see");
  struct Case {
    const char* search_path;
    uint16_t code;
  } const cases[] = {
      {"C:\\MISSING.TXT", kNoMoreFiles},
      {"C:\\SUB\\MISSING", kNoMoreFiles},
      {"C:\\MISSING\\HERE.TXT", kPathNotFound},
      {"X:\\HERE.TXT", kPathNotFound},
      {"C:\\*\\HERE.TXT", kPathNotFound},
      // A character DOS takes in no name, wildcard or not: the path is not found.
      {"C:\\FIL;ES.LST", kPathNotFound},
      {"C:\\FI=LES.LST", kPathNotFound},
      {"C:\\F+*.*", kPathNotFound},
      {"C:\\SUB\\[X]", kPathNotFound},
      {"C:\\HE\x01RE.TXT", kPathNotFound},
      {"C:\\SUB\\", kPathNotFound},  // no name to find
      {"C:\\", kPathNotFound},
      {"", kPathNotFound},
      {"C:\\MISS*.*", kNoMoreFiles},
      {"C:\\SUB\\Q*.*", kNoMoreFiles},
      {"C:\\A.B.*", kNoMoreFiles},  // no DOS name has two dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search_path);
    std::span<uint8_t> area = AreaBytes();
    std::fill(area.begin(), area.end(), uint8_t{0xA5});
    const dos::SearchOutcome answer = Find(c.search_path);
    EXPECT_FALSE(answer.found);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](uint8_t b) { return b == 0xA5; }));
  }
}

TEST_F(FindFirstTest, TheNameIsWrittenWithItsZeroByteAndNothingBehindIt) {
  root_.Write("a", "x");
  root_.Write("longname.ext", "xyz");
  ASSERT_EQ(Found("C:\\LONGNAME.EXT").Name(), "LONGNAME.EXT");
  const dos::SearchOutcome answer = Find("C:\\A");
  ASSERT_TRUE(answer.found);
  const uint8_t* name = &AreaBytes()[dos::kNameOffset];
  EXPECT_EQ(name[0], 'A');
  EXPECT_EQ(name[1], 0);
  // Left from the search before: "LONGNAME.EXT" behind "A\0".
  EXPECT_EQ(std::string(name + 2, name + 12), "NGNAME.EXT");
  EXPECT_EQ(name[12], 0);
  EXPECT_EQ(search_.TransferArea().Size(),
            1u);  // while every field before the name is the new entry's
}

TEST_F(FindFirstTest, ListingsAreReadOncePerDirectoryAndNotForExactNames) {
  KORMAK_LINUX_ONLY("Windows finds a name in any case without reading a listing");
  root_.Write("AREA/FILES.LST", "x");
  root_.Write("AREA/FILES.IDX", "x");
  root_.Write("other/one.txt", "x");
  EXPECT_TRUE(Find("C:\\AREA\\FILES.LST").found);
  EXPECT_TRUE(Find(root_.path().string() + "/AREA/FILES.IDX").found);
  EXPECT_EQ(dos_.DirectoryListingsRead(), 0u);
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(Find("C:\\area\\files.lst").found);
    ASSERT_TRUE(Find("C:\\AREA\\files.idx").found);
    ASSERT_FALSE(Find("C:\\AREA\\MISSING").found);
  }
  // The root (to find "area") and AREA itself.
  EXPECT_EQ(dos_.DirectoryListingsRead(), 2u);
  EXPECT_TRUE(Find("C:\\OTHER\\*.TXT").found);
  EXPECT_TRUE(Find("C:\\OTHER\\O*.*").found);
  EXPECT_EQ(dos_.DirectoryListingsRead(), 3u);
}

}  // namespace

// After the first lookup in a directory the next ones resolve from its kept listing: they must
// still see a file or directory removed since, and an exactly named file made since.
TEST_F(FindFirstTest, KeptListingsStillSeeWhatChangedOnTheDisk) {
  KORMAK_LINUX_ONLY(
      "Windows finds a name in any case, so a name made since is seen however it is spelt");
  root_.Write("area/files.lst", "list");
  root_.Write("area/files.idx", "index");
  ASSERT_TRUE(Find("C:\\AREA\\FILES.LST").found);
  ASSERT_TRUE(Find("C:\\area\\Files.Idx").found);  // "area" itself remembered as spelt
  std::filesystem::remove(root_.path() / "area/files.lst");
  const dos::SearchOutcome removed = Find("C:\\AREA\\FILES.LST");
  EXPECT_FALSE(removed.found);
  EXPECT_EQ(removed.code, kNoMoreFiles);
  EXPECT_EQ(Found("C:\\AREA\\FILES.IDX").Size(), 5u);

  root_.Write("area/FILES.IDX", "made later");
  root_.Write("area/later.txt", "x");
  EXPECT_EQ(Found("C:\\area\\FILES.IDX").Size(), 10u);  // the exact name before the listed one
  EXPECT_EQ(Found("C:\\area\\later.txt").Size(), 1u);
  // Under another spelling the kept listing decides, and it does not know the later file.
  EXPECT_EQ(Find("C:\\AREA\\LATER.TXT").code, kNoMoreFiles);

  std::filesystem::remove_all(root_.path() / "area");
  for (const char* search_path : {"C:\\AREA\\FILES.IDX", "C:\\area\\Files.Idx"}) {
    const dos::SearchOutcome gone = Find(search_path);
    EXPECT_FALSE(gone.found) << search_path;
    EXPECT_EQ(gone.code, kPathNotFound) << search_path;
  }
  EXPECT_EQ(dos_.DirectoryListingsRead(), 2u);
}

TEST_F(FindFirstTest, KeptListingsGiveTheExactNameFirst) {
  KORMAK_LINUX_ONLY("names that differ only in case are one file on Windows");
  root_.Write("sub/foo.txt", "lower");
  root_.Write("sub/FOO.TXT", "upper!");
  root_.Write("sub/files.lst", "x");
  root_.Write("sub/FILES.LSTX", "longer!");
  struct Case {
    const char* search_path;
    uint32_t size;
  } const cases[] = {
      {"C:\\SUB\\foo.txt", 5},
      {"C:\\SUB\\Foo.txt", 6},     // no exact name: the first of the form
      {"C:\\SUB\\FILES.LSTX", 1},  // cut to FILES.LST, as DOS cuts it: no 8.3 name as written
      {"C:\\SUB\\files.lstx", 1},  // the extension cut to three
  };
  // The first round lists the directory, the second resolves from the kept listing.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(Found(c.search_path).Size(), c.size) << c.search_path << " round " << round;
    }
  }
}
