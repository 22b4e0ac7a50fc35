// The drives of DOSBox configuration files: each accepted text mounts in our reader what it
// mounts in DOSBox itself (DOSBox's own mount list, written from [autoexec]); each refused text
// names its file and line.
#include "dos/dosbox_config.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/required_tool.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// "{T}" in a text stands for the tree's host path.
constexpr std::string_view kTreeMark = "{T}";

struct MountCase {
  const char* what;
  std::vector<std::string> files;      // the configuration texts, layered in this order
  std::map<char, std::string> drives;  // accepted: letter to directory below the tree
  std::string refused_at;              // refused: "<file index>:<line>"
};

const MountCase kCases[] = {
    {"one mount", {"[autoexec]\nmount c {T}/bbs\n"}, {{'C', "bbs"}}, {}},
    {"case, blanks, @, a colon, options after the directory",
     {"[AutoExec]\n  @MOUNT D: {T}/files -t floppy -label FILES\r\n"
      "\tmount e {T}/cd -t cdrom -usecd 0 -ioctl  \n"
      "mount g ~/games -freesize 100 -size 512,32,100,100\n"
      "Mount I: ~ -T dir\n"},
     {{'D', "files"}, {'E', "cd"}, {'G', "home/games"}, {'I', "home"}},
     {}},
    {"a quoted directory, lh, trailing separators",
     {"[autoexec]\nlh mount f \"{T}/with space\"\nmount c {T}/bbs///\n"},
     {{'F', "with space"}, {'C', "bbs"}},
     {}},
    {"comments, other commands, other sections",
     {"[dosbox]\nmemsize=16\nmount x {T}/files\n[autoexec]\n# mount d {T}/nowhere\n"
      "% mount d {T}/nowhere\necho 100%% sure\nmount\nmount -u d\nc:\n"
      "mount c {T}/bbs\n[dos]\nmount g {T}/files\n[autoexec\nkeyb us\n"},
     {{'C', "bbs"}},
     {}},
    {"layered files: [autoexec] joined, each file starting outside every section",
     {"[autoexec]\nmount c {T}/bbs\nmount d {T}/cd\n",
      "mount x {T}/files\n[cpu]\ncycles=max\n[autoexec]\nmount -u c\nmount c {T}/files\n"
      "mount -u D:\n"},
     {{'C', "files"}},
     {}},
    {"CD-ROM drives next to each other",
     {"[autoexec]\nmount e {T}/cd -t cdrom\nmount d {T}/files -t cdrom -noioctl\n"},
     {{'E', "cd"}, {'D', "files"}},
     {}},

    {"a relative directory", {"[autoexec]\nmount c bbs\n"}, {}, "0:2"},
    {"a quote inside a word", {"[autoexec]\nmount c {T}/\"bbs\"\n"}, {}, "0:2"},
    {"a word after a closing quote", {"[autoexec]\nmount c \"{T}/bbs\"x\n"}, {}, "0:2"},
    {"an option before the drive", {"[autoexec]\nmount -t dir c {T}/bbs\n"}, {}, "0:2"},
    {"an option before the directory", {"[autoexec]\nmount c -t dir {T}/bbs\n"}, {}, "0:2"},
    {"an upper-case type", {"[autoexec]\nmount c {T}/bbs -t DIR\n"}, {}, "0:2"},
    {"an overlay", {"[autoexec]\nmount c {T}/bbs\nmount c {T}/files -t overlay\n"}, {}, "0:3"},
    {"an image type", {"[autoexec]\nmount c {T}/bbs -t iso\n"}, {}, "0:2"},
    {"an option DOSBox 0.74 does not have", {"[autoexec]\nmount c {T}/bbs -ro\n"}, {}, "0:2"},
    {"a letter mounted twice", {"[autoexec]\nmount c {T}/bbs\n\nmount C: {T}/files\n"}, {}, "0:4"},
    {"a letter mounted twice across files",
     {"[autoexec]\nmount c {T}/bbs\n", "[autoexec]\nmount c {T}/files\n"},
     {},
     "1:2"},
    {"DOSBox's own drive", {"[autoexec]\nmount z {T}/bbs\n"}, {}, "0:2"},
    {"imgmount", {"[autoexec]\nimgmount d {T}/cd.iso -t iso\n"}, {}, "0:2"},
    {"subst", {"[autoexec]\nmount c {T}/bbs\nsubst e c:\\bbs\n"}, {}, "0:3"},
    {"boot", {"[autoexec]\nboot -l a\n"}, {}, "0:2"},
    {"a variable", {"[autoexec]\nset BBS={T}/bbs\nmount c %BBS%\n"}, {}, "0:3"},
    {"if", {"[autoexec]\nif exist c:\\x mount d {T}/files\n"}, {}, "0:2"},
    {"goto", {"[autoexec]\ngoto later\nmount c {T}/bbs\n:later\n"}, {}, "0:2"},
    {"call", {"[autoexec]\ncall mounts.bat\n"}, {}, "0:2"},
    {"for", {"[autoexec]\nfor %%d in (c d) do echo %%d\n"}, {}, "0:2"},
    {"a missing directory", {"[autoexec]\nmount c {T}/nowhere\n"}, {}, "0:2"},
    {"a file, not a directory", {"[autoexec]\nmount c {T}/plain.txt\n"}, {}, "0:2"},
    {"a directory only in another case", {"[autoexec]\nmount c {T}/BBS\n"}, {}, "0:2"},
    {"a section DOSBox 0.74 does not know after [autoexec]",
     {"[autoexec]\nmount c {T}/bbs\n[mouse]\nmount d {T}/files\n"},
     {},
     "0:3"},
    {"CD-ROM drives apart",
     {"[autoexec]\nmount d {T}/cd -t cdrom\nmount f {T}/files -t cdrom\n"},
     {},
     "0:3"},
    {"a redirection", {"[autoexec]\nmount c {T}/bbs > nul\n"}, {}, "0:2"},
};

std::string WithTree(std::string text, const std::string& tree) {
  for (size_t at = text.find(kTreeMark); at != std::string::npos; at = text.find(kTreeMark)) {
    text.replace(at, kTreeMark.size(), tree);
  }
  return text;
}

std::string FileName(size_t index) {
  return "conf" + std::to_string(index) + ".conf";
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// DOSBox's mount list: "X      local directory /path/   LABEL" (or "CDRom /path/"); the
// directory column is 58 characters wide from column 8. The rule line ends in no line end.
std::map<char, std::string> ParseMountList(const std::string& listing) {
  constexpr size_t kInfoColumn = 7;
  constexpr size_t kInfoWidth = 58;
  std::map<char, std::string> drives;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(std::min(line.find_first_not_of('-'), line.size()));
    if (line.size() <= kInfoColumn || line[0] < 'A' || line[0] > 'Z' || line[1] != ' ') continue;
    std::string info = line.substr(kInfoColumn, kInfoWidth);
    info = info.substr(0, info.find_last_not_of(' ') + 1);
    for (const std::string_view type : {"local directory ", "CDRom "}) {
      if (info.starts_with(type))
        drives[line[0]] = WithoutTrailingSeparators(info.substr(type.size()));
    }
  }
  return drives;
}

class DosboxConfigTest : public ::testing::Test {
 protected:
  DosboxConfigTest() {
    for (const char* directory : {"bbs", "files", "cd", "with space", "home/games"}) {
      tree_.MakeDir(directory);
    }
    tree_.Write("plain.txt", "not a directory");
  }

  std::vector<dos::ConfigurationText> Texts(const MountCase& c) const {
    std::vector<dos::ConfigurationText> texts;
    for (size_t i = 0; i < c.files.size(); ++i) {
      texts.push_back({FileName(i), WithTree(c.files[i], tree_.path().string())});
    }
    return texts;
  }

  std::map<char, std::string> Expected(const MountCase& c) const {
    std::map<char, std::string> drives;
    for (const auto& [letter, directory] : c.drives) {
      drives[letter] = (tree_.path() / directory).string();
    }
    return drives;
  }

  // DOSBox's own drives after the texts, with a list mounted and written at the end.
  std::map<char, std::string> DosboxDrives(const MountCase& c, const TempDir& work) const {
    std::vector<std::filesystem::path> files;
    for (const dos::ConfigurationText& text : Texts(c))
      files.push_back(work.Write(text.file, text.text));
    const std::filesystem::path list = work.MakeDir("list");
    files.push_back(work.Write(
        "list.conf", "[autoexec]\nmount y " + list.string() + "\nmount > y:\\mounts.txt\nexit\n"));
    if (testing_support::RunDosbox(work.path(), files, {"HOME=" + Home()}) != 0) return {};
    std::map<char, std::string> drives =
        ParseMountList(testing_support::ReadFile(list / "MOUNTS.TXT"));
    drives.erase('Y');
    return drives;
  }

  std::string Home() const { return (tree_.path() / "home").string(); }

  TempDir tree_;
  const testing_support::ScopedVariable home_{"HOME", Home()};
};

TEST_F(DosboxConfigTest, OurReaderMountsWhatDosboxMountsOrNamesTheLineItRefuses) {
  for (const MountCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const dos::DosboxMounts mounts = dos::MountsFromConfiguration(Texts(c));
    if (c.refused_at.empty()) {
      EXPECT_TRUE(mounts.ok()) << mounts.refusal;
      EXPECT_EQ(mounts.drives, Expected(c));
      continue;
    }
    EXPECT_FALSE(mounts.ok());
    const std::string where = "conf" + c.refused_at.substr(0, c.refused_at.find(':')) +
                              ".conf:" + c.refused_at.substr(c.refused_at.find(':') + 1) + ": ";
    EXPECT_TRUE(mounts.refusal.starts_with(where)) << mounts.refusal;
    EXPECT_GT(mounts.refusal.size(), where.size()) << "a refusal says why";
  }
}

TEST_F(DosboxConfigTest, DosboxMountsWhatEveryAcceptedTextMountsForUs) {
  KORMAK_REQUIRE_TOOL("dosbox");
  std::vector<std::unique_ptr<TempDir>> works;
  std::vector<std::future<std::map<char, std::string>>> sessions;
  std::vector<const MountCase*> accepted;
  for (const MountCase& c : kCases) {
    if (!c.refused_at.empty()) continue;
    accepted.push_back(&c);
    works.push_back(std::make_unique<TempDir>());
    sessions.push_back(std::async(
        std::launch::async, [this, &c, &work = *works.back()] { return DosboxDrives(c, work); }));
  }
  for (size_t i = 0; i < accepted.size(); ++i) {
    SCOPED_TRACE(accepted[i]->what);
    EXPECT_EQ(sessions[i].get(), Expected(*accepted[i])) << works[i]->Read("dosbox.log");
  }
}

TEST_F(DosboxConfigTest, LinesAfterExitNeverRun) {
  // DOSBox ends at "exit", so its own list cannot show this: only the first mount happens.
  const MountCase c{
      "exit", {"[autoexec]\nmount c {T}/bbs\nexit\nmount c {T}/nowhere\n"}, {{'C', "bbs"}}, {}};
  const dos::DosboxMounts mounts = dos::MountsFromConfiguration(Texts(c));
  EXPECT_TRUE(mounts.ok()) << mounts.refusal;
  EXPECT_EQ(mounts.drives, Expected(c));
}

TEST_F(DosboxConfigTest, FilesAreListedWithColonsAndAMissingOneIsNamed) {
  const std::string first =
      tree_.Write("one.conf", "[autoexec]\nmount c " + tree_.path().string() + "/bbs\n").string();
  const std::string second =
      tree_.Write("two.conf", "[autoexec]\nmount d " + tree_.path().string() + "/cd\n").string();
  dos::DosboxMounts mounts = dos::MountsFromConfigurationFiles(first + "::" + second);
  EXPECT_TRUE(mounts.ok()) << mounts.refusal;
  EXPECT_EQ(mounts.drives, (dos::DriveMap{{'C', (tree_.path() / "bbs").string()},
                                          {'D', (tree_.path() / "cd").string()}}));
  const std::string missing = (tree_.path() / "missing.conf").string();
  mounts = dos::MountsFromConfigurationFiles(first + ":" + missing);
  EXPECT_TRUE(mounts.refusal.starts_with(missing + ": ")) << mounts.refusal;
  mounts = dos::MountsFromConfigurationFiles(tree_.path().string());
  EXPECT_TRUE(mounts.refusal.starts_with(tree_.path().string() + ": ")) << mounts.refusal;
}

TEST_F(DosboxConfigTest, DriveVariablesWinOverTheConfigurationAndCIsNoLongerTheHostRoot) {
  const std::string configuration =
      tree_
          .Write("board.conf", "[autoexec]\nmount d " + tree_.path().string() + "/cd\nmount e " +
                                   tree_.path().string() + "/files\n")
          .string();
  const testing_support::ScopedVariable conf("KORVEX_DOSBOX_CONF", configuration);
  std::optional<testing_support::ScopedVariable> c_drive;
  c_drive.emplace("KORVEX_DRIVE_C", std::nullopt);
  const testing_support::ScopedVariable e_drive("KORVEX_DRIVE_E", (tree_.path() / "bbs").string());
  dos::DriveSetup setup = dos::DrivesFromEnvironment();
  EXPECT_TRUE(setup.ok()) << setup.refusal;
  EXPECT_EQ(setup.drives, (dos::DriveMap{{'D', (tree_.path() / "cd").string()},
                                         {'E', (tree_.path() / "bbs").string()}}));

  c_drive.emplace("KORVEX_DRIVE_C", "/");
  setup = dos::DrivesFromEnvironment();
  EXPECT_EQ(setup.drives.at('C'), "/");

  tree_.Write("board.conf", "[autoexec]\nmount d " + tree_.path().string() + "/nowhere\n");
  setup = dos::DrivesFromEnvironment();
  EXPECT_TRUE(setup.refusal.starts_with(configuration + ":2: ")) << setup.refusal;
}

}  // namespace
