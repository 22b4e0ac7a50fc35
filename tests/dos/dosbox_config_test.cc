// The drives of DOSBox configuration files as the reader takes them: the cases that DOSBox 0.74
// judges (dosbox_config_cases.h, checked against DOSBox in dosbox_mounts_test.cc), the files'
// list and limits, and the drive variables over them.
#include "dos/dosbox_config.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "dos/drive_map.h"
#include "dos/host/host_paths.h"
#include "tests/dos/dosbox_config_cases.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using dosbox_config_cases::ConfigurationTree;
using dosbox_config_cases::kCases;
using dosbox_config_cases::MountCase;
using testing_support::ScopedVariable;
using testing_support::TempDir;

// The host's list of `files`, separated as KORVEX_DOSBOX_CONF separates them.
std::string FileList(const std::vector<std::filesystem::path>& files) {
  std::string list;
  for (const std::filesystem::path& file : files) {
    if (!list.empty()) list += dos::HostPathListSeparator();
    list += file.string();
  }
  return list;
}

// The drives of a reading, images as kImage, to compare with a case's.
std::map<char, std::string> DrivesOf(const dos::DosboxMounts& mounts) {
  std::map<char, std::string> drives = mounts.drives;
  for (const auto& [letter, note] : mounts.image_drives)
    drives[letter] = dosbox_config_cases::kImage;
  return drives;
}

class ConfigurationTest : public ::testing::Test {
 protected:
  // The mounts of `texts`, each a file in the work directory, layered in this order.
  dos::DosboxMounts Read(const std::vector<std::string>& texts) const {
    return dos::MountsFromConfigurationFiles(FileList(tree_.Write({"", texts, {}, {}, {}}, work_)));
  }
  std::string FileName(size_t index) const {
    return (work_.path() / ("conf" + std::to_string(index) + ".conf")).string();
  }

  ConfigurationTree tree_;
  TempDir work_;
  const ScopedVariable home_{"HOME", tree_.Home()};
};

class MountCaseTest : public ConfigurationTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(MountCaseTest, MountsWhatDosboxMountsOrNamesTheLineItRefuses) {
  const MountCase& c = kCases[GetParam()];
  SCOPED_TRACE(c.what);
#ifdef _WIN32
  if (c.linux_only != nullptr) GTEST_SKIP() << "Linux only: " << c.linux_only;
#endif
  const dos::DosboxMounts mounts = Read(c.files);
  if (c.refused_at.empty()) {
    EXPECT_TRUE(mounts.ok()) << mounts.refusal;
    EXPECT_EQ(DrivesOf(mounts), tree_.Expected(c));
    return;
  }
  EXPECT_FALSE(mounts.ok());
  const size_t colon = c.refused_at.find(':');
  const std::string where = FileName(std::stoul(c.refused_at.substr(0, colon))) + ":" +
                            c.refused_at.substr(colon + 1) + ": ";
  EXPECT_TRUE(mounts.refusal.starts_with(where)) << mounts.refusal;
  EXPECT_GT(mounts.refusal.size(), where.size()) << "a refusal says why";
  EXPECT_TRUE(mounts.drives.empty());
}

// "a quoted directory, lh" as "AQuotedDirectoryLh".
std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  bool word_start = true;
  for (const char c : std::string_view(kCases[info.param].what)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      word_start = true;
      continue;
    }
    name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(DosboxCases, MountCaseTest, ::testing::Range(size_t{0}, std::size(kCases)),
                         CaseName);

TEST_F(ConfigurationTest, LinesAfterExitNeverRun) {
  // DOSBox ends at "exit", so its own list cannot show this: only the first mount happens.
  const dos::DosboxMounts mounts =
      Read({"[autoexec]\nmount c " + tree_.Path() + "/bbs\nexit\nmount c /nowhere\n"});
  EXPECT_TRUE(mounts.ok()) << mounts.refusal;
  EXPECT_EQ(mounts.drives, (dos::DriveMap{{'C', tree_.Path() + "/bbs"}}));
}

TEST_F(ConfigurationTest, ADiskImageNamesTheLineThatMadeItsLetterAnInvalidDrive) {
  const dos::DosboxMounts mounts =
      Read({"[autoexec]\nmount c " + tree_.Path() + "/bbs\n\nIMGMOUNT D cd.iso -t iso\n"});
  ASSERT_TRUE(mounts.ok()) << mounts.refusal;
  EXPECT_EQ(mounts.drives.count('D'), 0u);
  ASSERT_EQ(mounts.image_drives.size(), 1u);
  const std::string& note = mounts.image_drives.at('D');
  EXPECT_TRUE(note.starts_with(FileName(0) + ":4: ")) << note;
  EXPECT_NE(note.find("D: is an invalid drive"), std::string::npos) << note;
}

TEST_F(ConfigurationTest, ALoadHighForEveryByteOfALineNeitherOverflowsNorMounts) {
  // One "lh " after another used to be read by a call each: 50,000 of them ended the process.
  std::string line;
  for (int i = 0; i < 50'000; ++i) line += "lh ";
  const dos::DosboxMounts mounts =
      Read({"[autoexec]\n" + line + "mount c " + tree_.Path() + "/bbs\n"});
  EXPECT_TRUE(mounts.refusal.starts_with(FileName(0) + ":2: ")) << mounts.refusal.substr(0, 200);
}

TEST_F(ConfigurationTest, AutoexecIsReadUpToTheRoomDosboxHasForIt) {
  // The joined [autoexec] lines, each with its line end, and 3 bytes for DOSBox's closing: at
  // 4,096 DOSBox starts, past it it stops (dosbox_mounts_test.cc shows both).
  const std::string mount = "mount c " + tree_.Path() + "/bbs\n";
  const auto padded = [&](size_t bytes, const std::string& first) {
    const size_t rem = bytes - 3 - first.size() - mount.size() - std::string("rem \n").size();
    return "[autoexec]\n" + first + mount + "rem " + std::string(rem, 'x') + "\n";
  };
  EXPECT_TRUE(Read({padded(4096, "")}).ok());
  EXPECT_TRUE(Read({padded(4097, "")}).refusal.starts_with(FileName(0) + ":3: "));
  // A first line "echo off" puts "@echo off\r\n", 11 bytes, before it all.
  EXPECT_TRUE(Read({padded(4096 - 11, "@echo off\n")}).ok());
  EXPECT_TRUE(Read({padded(4097 - 11, "@echo off\n")}).refusal.starts_with(FileName(0) + ":4: "));
  // Comments take no room.
  EXPECT_TRUE(Read({"[autoexec]\n# " + std::string(5000, 'x') + "\n" + mount}).ok());
}

TEST_F(ConfigurationTest, AFileLargerThanAnyConfigurationIsRefusedByItsNameUnread) {
  // Read once, a block at a time: a file of a gigabyte takes no more memory than one of a
  // kilobyte (see docs/reliability.md for the measure), and is refused where it passes 1 MiB.
  const std::filesystem::path large = work_.Write("large.conf", "[autoexec]\n");
  std::filesystem::resize_file(large, uintmax_t{1} << 30);
  dos::DosboxMounts mounts = dos::MountsFromConfigurationFiles(large.string());
  EXPECT_EQ(mounts.refusal, large.string() +
                                ": larger than 1 MiB, which no DOSBox "
                                "configuration is; not read");

  // Up to the limit every line is read: 1 MiB of settings and a mount at its very end.
  const std::string mount = "[autoexec]\nmount c " + tree_.Path() + "/bbs";
  std::string settings = "[dosbox]\n";
  while (settings.size() + mount.size() + 16 < size_t{dos::kMostConfigurationBytes}) {
    settings += "memsize=16\n";
  }
  settings += std::string(dos::kMostConfigurationBytes - settings.size() - mount.size(), '\n');
  const std::filesystem::path full = work_.Write("full.conf", settings + mount);
  mounts = dos::MountsFromConfigurationFiles(full.string());
  EXPECT_TRUE(mounts.ok()) << mounts.refusal;
  EXPECT_EQ(mounts.drives.size(), 1u);
  work_.Write("full.conf", settings + mount + "/");
  EXPECT_TRUE(dos::MountsFromConfigurationFiles(full.string())
                  .refusal.starts_with(full.string() + ": larger"));
}

TEST_F(ConfigurationTest, FilesAreListedAsPathIsAndOneThatCannotBeReadIsNamed) {
  const std::filesystem::path first =
      work_.Write("one.conf", "[autoexec]\nmount c " + tree_.Path() + "/bbs\n");
  const std::filesystem::path second =
      work_.Write("two.conf", "[autoexec]\nmount d " + tree_.Path() + "/cd\n");
  const char separator = dos::HostPathListSeparator();
  dos::DosboxMounts mounts = dos::MountsFromConfigurationFiles(
      first.string() + separator + separator + second.string() + separator);
  EXPECT_TRUE(mounts.ok()) << mounts.refusal;
  EXPECT_EQ(mounts.drives,
            (dos::DriveMap{{'C', tree_.Path() + "/bbs"}, {'D', tree_.Path() + "/cd"}}));
  for (const std::string& unreadable :
       {(work_.path() / "missing.conf").string(), work_.path().string()}) {
    SCOPED_TRACE(unreadable);
    mounts = dos::MountsFromConfigurationFiles(first.string() + separator + unreadable);
    EXPECT_TRUE(mounts.refusal.starts_with(unreadable + ": ")) << mounts.refusal;
  }
}

TEST_F(ConfigurationTest, DriveVariablesWinOverTheConfigurationAndCIsNoLongerTheHostRoot) {
  const std::filesystem::path configuration = work_.Write(
      "board.conf", "[autoexec]\nmount d " + tree_.Path() + "/cd\nmount e " + tree_.Path() +
                        "/files\nimgmount f cd.iso -t iso\n"
                        "imgmount g cd.iso -t iso\n");
  const ScopedVariable conf("KORVEX_DOSBOX_CONF", configuration.string());
  std::optional<ScopedVariable> c_drive;
  c_drive.emplace("KORVEX_DRIVE_C", std::nullopt);
  const ScopedVariable e_drive("KORVEX_DRIVE_E", tree_.Path() + "/bbs");
  const ScopedVariable f_drive("KORVEX_DRIVE_F", tree_.Path() + "/game");
  const ScopedVariable h_drive("KORVEX_DRIVE_h", tree_.Path() + "/dosgames");  // any case
  const ScopedVariable i_drive("KORVEX_DRIVE_I", "");                          // counts as not set
  dos::DriveSetup setup = dos::DrivesFromEnvironment();
  EXPECT_TRUE(setup.ok()) << setup.refusal;
  EXPECT_EQ(setup.drives, (dos::DriveMap{{'D', tree_.Path() + "/cd"},
                                         {'E', tree_.Path() + "/bbs"},
                                         {'F', tree_.Path() + "/game"},
                                         {'H', tree_.Path() + "/dosgames"}}));
  // A variable's letter is no image any more; the other image still says so.
  ASSERT_EQ(setup.image_drives.size(), 1u);
  EXPECT_TRUE(setup.image_drives.at('G').starts_with(configuration.string() + ":5: "));

  c_drive.emplace("KORVEX_DRIVE_C", "/");
  setup = dos::DrivesFromEnvironment();
  EXPECT_EQ(setup.drives.at('C'), "/");

  work_.Write("board.conf", "[autoexec]\nmount d " + tree_.Path() + "/nowhere\n");
  setup = dos::DrivesFromEnvironment();
  EXPECT_TRUE(setup.refusal.starts_with(configuration.string() + ":2: ")) << setup.refusal;
  EXPECT_TRUE(setup.drives.empty());
}

}  // namespace
