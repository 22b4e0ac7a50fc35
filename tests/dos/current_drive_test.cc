// The current drive: where the directory kormak runs in lies inside a mapped drive, paths
// without a drive letter are DOS paths on that drive, over real temporary directories.
#include "dos/current_drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "dos/find_first_client.h"
#include "dos/host_dos.h"
#include "tests/support/linux_only.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedVariable;
using testing_support::TempDir;

constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kAllAttributes = 0x3F;

// Each file's bytes are as many as its place in this list, plus one: the size a search reports
// tells which of the FILES.LST it found.
const char* const kFiles[] = {
    "files.lst",                  // above every drive
    "outside/files.lst",          // beside the drives
    "dos/files.lst",              // C:'s root
    "dos/bbs/files.lst",          //
    "dos/bbs/area1/files.lst",    //
    "dos/newarrivals/files.lst",  // a long host name: NEWARR~1 in DOS
    "dos/games/files.lst",        // D:'s root, mounted inside C:
    "dos/games/sub/files.lst",    //
};

uint32_t SizeOf(std::string_view file) {
  const auto at = std::find(std::begin(kFiles), std::end(kFiles), file);
  return static_cast<uint32_t>(at - std::begin(kFiles)) + 1;
}

// A directory kormak may run in, and where DOS stands there.
struct Place {
  const char* directory;  // below the temporary directory
  char drive;             // 0: outside every drive
  size_t depth;           // below that drive's root
};

// A search from a place: the file found, or nullptr and the code.
struct Case {
  const char* directory;
  const char* search_path;
  const char* found;
  uint16_t code = 0;
};

class CurrentDriveTest : public ::testing::Test {
 protected:
  CurrentDriveTest() {
    for (const char* file : kFiles) root_.Write(file, std::string(SizeOf(file), 'x'));
    drives_ = {{'C', (root_.path() / "dos").string()},
               {'D', (root_.path() / "dos" / "games").string()}};
  }

  dos::CurrentDirectory At(const char* directory) const {
    return dos::CurrentDirectoryAmong(drives_, (root_.path() / directory).string());
  }

  // Every case searched from its place, sequentially or with the searches of each place hinted
  // first, so that helpers spell them.
  void ExpectAll(const std::vector<Case>& cases, dos::LookaheadWidth lookahead) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.directory) + ": \"" + c.search_path + "\"");
      dos::HostDos dos(drives_, At(c.directory), lookahead);
      dos::FindFirstClient client(dos);
      const std::string_view hinted[] = {c.search_path};
      client.LookAhead(hinted);
      client.SetTransferArea(client.TransferAreaOffset());
      const dos::SearchOutcome answer = client.FindFirst(kAllAttributes, c.search_path);
      if (c.found == nullptr) {
        EXPECT_FALSE(answer.found);
        EXPECT_EQ(answer.code, c.code);
        continue;
      }
      ASSERT_TRUE(answer.found) << "AX=" << answer.code;
      EXPECT_EQ(client.TransferArea().Name(), "FILES.LST");
      EXPECT_EQ(client.TransferArea().Size(), SizeOf(c.found)) << "expected " << c.found;
    }
  }

  TempDir root_;
  dos::DriveMap drives_;
};

TEST_F(CurrentDriveTest, TheDriveThatHoldsTheDirectoryIsCurrentTheDeepestWhereMountsNest) {
  const Place places[] = {
      {"dos", 'C', 0},           {"dos/bbs", 'C', 1},
      {"dos/bbs/area1", 'C', 2}, {"dos/newarrivals", 'C', 1},
      {"dos/games", 'D', 0},     {"dos/games/sub", 'D', 1},
      {"outside", 0, 0},         {"", 0, 0},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.directory);
    const dos::CurrentDirectory current = At(place.directory);
    EXPECT_EQ(current.drive, place.drive);
    EXPECT_EQ(current.depth, place.depth);
    EXPECT_EQ(current.host_path, (root_.path() / place.directory).string());
  }
}

// Rooted paths from the current drive's root, relative ones from the current directory, ".."
// never above the drive's root; a path the host writes ("/", no "\" before its name) finds
// host names as they are and climbs on the host; outside every drive, every path without a
// drive letter is the host's.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"dos", "\\FILES.LST", "dos/files.lst"},
      {"dos", "FILES.LST", "dos/files.lst"},
      {"dos", "..\\FILES.LST", "dos/files.lst"},
      {"dos", "..\\..\\BBS\\FILES.LST", "dos/bbs/files.lst"},
      {"dos", "BBS\\FILES.LST", "dos/bbs/files.lst"},
      {"dos", "bbs/files.lst", "dos/bbs/files.lst"},
      {"dos", "\\GAMES\\FILES.LST", "dos/games/files.lst"},
      {"dos", "NEWARR~1\\FILES.LST", "dos/newarrivals/files.lst"},
      {"dos", "NEWARRIVALS\\FILES.LST", nullptr, kPathNotFound},
      {"dos", "./newarrivals\\FILES.LST", "dos/newarrivals/files.lst"},
      {"dos", "../files.lst", "files.lst"},
      {"dos", "..\\files.lst", "dos/files.lst"},
      {"dos", "\\..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "FILES.LST", "dos/bbs/files.lst"},
      {"dos/bbs", ".\\FILES.LST", "dos/bbs/files.lst"},
      {"dos/bbs", "..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "..\\..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "AREA1\\..\\..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "AREA1\\FILES.LST", "dos/bbs/area1/files.lst"},
      {"dos/bbs", "C:FILES.LST", "dos/bbs/files.lst"},
      {"dos/bbs", "C:..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "C:\\FILES.LST", "dos/files.lst"},
      {"dos/bbs", "C:   \\FILES.LST", "dos/files.lst"},  // as DOSBox reads it
      {"dos/bbs", "D:FILES.LST", "dos/games/files.lst"},
      {"dos/bbs", "D:..\\FILES.LST", "dos/games/files.lst"},
      {"dos/bbs", "../files.lst", "dos/files.lst"},
      {"dos/bbs", "../../files.lst", "files.lst"},
      {"dos/bbs/area1", "FILES.LST", "dos/bbs/area1/files.lst"},
      {"dos/bbs/area1", "..\\FILES.LST", "dos/bbs/files.lst"},
      {"dos/bbs/area1", "..\\..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs/area1", "..\\..\\..\\..\\FILES.LST", "dos/files.lst"},
      {"dos/bbs/area1", "\\BBS\\AREA1\\FILES.LST", "dos/bbs/area1/files.lst"},
      {"dos/newarrivals", "FILES.LST", "dos/newarrivals/files.lst"},
      {"dos/newarrivals", "..\\BBS\\FILES.LST", "dos/bbs/files.lst"},
      {"dos/games", "\\FILES.LST", "dos/games/files.lst"},
      {"dos/games", "..\\FILES.LST", "dos/games/files.lst"},
      {"dos/games", "SUB\\FILES.LST", "dos/games/sub/files.lst"},
      {"dos/games", "C:FILES.LST", "dos/files.lst"},
      {"dos/games", "../files.lst", "dos/files.lst"},
      {"dos/games/sub", "..\\FILES.LST", "dos/games/files.lst"},
      {"dos/games/sub", "..\\..\\FILES.LST", "dos/games/files.lst"},
      {"dos/games/sub", "\\FILES.LST", "dos/games/files.lst"},
      {"dos/games/sub", "\\SUB\\FILES.LST", "dos/games/sub/files.lst"},
      {"outside", "FILES.LST", "outside/files.lst"},
      {"outside", "..\\FILES.LST", "files.lst"},
      {"outside", "..\\DOS\\NEWARRIVALS\\FILES.LST", "dos/newarrivals/files.lst"},
      {"outside", "C:\\FILES.LST", "dos/files.lst"},
      {"outside", "C:FILES.LST", "dos/files.lst"},
      {"", "DOS\\BBS\\FILES.LST", "dos/bbs/files.lst"},
  };
  return cases;
}

TEST_F(CurrentDriveTest, PathsWithoutADriveLetterResolveFromTheCurrentDrive) {
  ExpectAll(Cases(), {});
}

TEST_F(CurrentDriveTest, HelpersAheadOfTheWalkFindWhatTheWalkFinds) {
  ExpectAll(Cases(), {8, false});
}

TEST_F(CurrentDriveTest, OutsideEveryDriveARootedPathIsTheHostsOwn) {
  KORMAK_LINUX_ONLY("a host path without a drive letter");
  std::string rooted = (root_.path() / "outside" / "files.lst").string();
  std::replace(rooted.begin(), rooted.end(), '/', '\\');
  ExpectAll({{"outside", rooted.c_str(), "outside/files.lst"},
             {"dos", rooted.c_str(), nullptr, kPathNotFound}},
            {});
}

// The batch file is written where kormak runs, and FAREA.DAT is opened by the same rules as the
// paths it holds.
TEST_F(CurrentDriveTest, FilesAreOpenedAndCreatedFromTheCurrentDirectory) {
  root_.Write("dos/bbs/farea.dat", "area");
  root_.Write("farea.dat", "above the drive");
  dos::HostDos dos(drives_, At("dos/bbs/area1"));
  for (const char* name : {"..\\FAREA.DAT", "\\BBS\\FAREA.DAT", "C:..\\FAREA.DAT"}) {
    SCOPED_TRACE(name);
    const dos::DosResult<dos::FileHandle> opened = dos.Open(name, dos::OpenMode::kRead);
    ASSERT_TRUE(opened.ok()) << opened.error().Message();
    EXPECT_TRUE(dos.Close(opened.value()).ok());
  }
  EXPECT_FALSE(dos.Open("..\\..\\..\\FAREA.DAT", dos::OpenMode::kRead).ok());
  const dos::DosResult<dos::FileHandle> created = dos.Create("kormakx.bat");
  ASSERT_TRUE(created.ok()) << created.error().Message();
  ASSERT_TRUE(dos.Close(created.value()).ok());
  EXPECT_TRUE(root_.Exists("dos/bbs/area1/kormakx.bat"));
}

#ifndef _WIN32
// A drive given through a link holds the directories below the link's target.
TEST_F(CurrentDriveTest, ADriveGivenThroughALinkHoldsTheDirectoriesOfItsTarget) {
  std::filesystem::create_directory_symlink(root_.path() / "dos" / "games",
                                            root_.path() / "games-link");
  const dos::CurrentDirectory current = dos::CurrentDirectoryAmong(
      {{'E', (root_.path() / "games-link").string()}}, (root_.path() / "dos/games/sub").string());
  EXPECT_EQ(current.drive, 'E');
  EXPECT_EQ(current.depth, 1U);
}
#endif

// Only the drives that KORVEX_DRIVE_<letter> or a configuration sets make a current drive: the
// host's own C: (the root on Linux) holds every directory and would make every path a DOS path.
TEST(CurrentDriveSetupTest, OnlyADriveThatIsSetMakesTheCurrentDrive) {
  std::vector<std::unique_ptr<ScopedVariable>> unset;
  unset.push_back(std::make_unique<ScopedVariable>("KORVEX_DOSBOX_CONF", std::nullopt));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    for (const char written : {letter, static_cast<char>(letter - 'A' + 'a')}) {
      unset.push_back(
          std::make_unique<ScopedVariable>(std::string("KORVEX_DRIVE_") + written, std::nullopt));
    }
  }
  const dos::DriveSetup host_drives = dos::DrivesFromEnvironment();
  ASSERT_TRUE(host_drives.ok());
  EXPECT_FALSE(host_drives.drives.empty());
  EXPECT_EQ(host_drives.current.drive, 0);
  EXPECT_EQ(host_drives.current.host_path, ".");

  const std::filesystem::path here = std::filesystem::current_path();
  {
    ScopedVariable drive("KORVEX_DRIVE_D", here.string());
    const dos::DriveSetup set = dos::DrivesFromEnvironment();
    EXPECT_EQ(set.current.drive, 'D');
    EXPECT_EQ(set.current.depth, 0U);
  }
  if (here.has_parent_path() && here.parent_path() != here) {
    ScopedVariable drive("KORVEX_DRIVE_E", here.parent_path().string());
    const dos::DriveSetup set = dos::DrivesFromEnvironment();
    EXPECT_EQ(set.current.drive, 'E');
    EXPECT_EQ(set.current.depth, 1U);
  }
}

}  // namespace
