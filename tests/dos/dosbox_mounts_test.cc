// DOSBox 0.74 as the judge of the configuration reader: every accepted case of
// dosbox_config_cases.h mounts in DOSBox what it mounts for the reader (DOSBox's own mount
// list, written from [autoexec]), and DOSBox's limits are where the reader puts them.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dosbox_config.h"
#include "tests/dos/dosbox_config_cases.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using dosbox_config_cases::ConfigurationTree;
using dosbox_config_cases::kCases;
using dosbox_config_cases::MountCase;
using testing_support::TempDir;

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// DOSBox's mount list: "X      local directory /path/   LABEL" (or "CDRom /path/", or an
// image's own type); the type column is 58 characters wide from column 8. The rule line ends
// in no line end. Y: (the list's own drive) and Z: (DOSBox's) are left out.
std::map<char, std::string> ParseMountList(const std::string& listing) {
  constexpr size_t kInfoColumn = 7;
  constexpr size_t kInfoWidth = 58;
  std::map<char, std::string> drives;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(std::min(line.find_first_not_of('-'), line.size()));
    if (line.size() <= kInfoColumn || line[0] < 'A' || line[0] > 'X' || line[1] != ' ') continue;
    std::string info = line.substr(kInfoColumn, kInfoWidth);
    info = info.substr(0, info.find_last_not_of(' ') + 1);
    drives[line[0]] = dosbox_config_cases::kImage;
    for (const std::string_view type : {"local directory ", "CDRom "}) {
      if (info.starts_with(type))
        drives[line[0]] = WithoutTrailingSeparators(info.substr(type.size()));
    }
  }
  return drives;
}

class DosboxMountsTest : public ::testing::Test {
 protected:
  // `configurations` run by DOSBox in `work`, then one that writes the mount list; nothing
  // when DOSBox wrote none.
  std::optional<std::map<char, std::string>> DosboxDrives(
      std::vector<std::filesystem::path> configurations, const TempDir& work) const {
    const std::filesystem::path list = work.MakeDir("list");
    configurations.push_back(work.Write(
        "list.conf", "[autoexec]\nmount y " + list.string() + "\nmount > y:\\mounts.txt\nexit\n"));
    if (testing_support::RunDosbox(work.path(), configurations, {"HOME=" + tree_.Home()}) != 0 ||
        !std::filesystem::exists(list / "MOUNTS.TXT")) {
      return std::nullopt;
    }
    return ParseMountList(testing_support::ReadFile(list / "MOUNTS.TXT"));
  }

  ConfigurationTree tree_;
};

TEST_F(DosboxMountsTest, DosboxMountsWhatEveryAcceptedCaseMountsForTheReader) {
  KORMAK_REQUIRE_TOOL("dosbox");
  std::vector<std::unique_ptr<TempDir>> works;
  std::vector<std::future<std::optional<std::map<char, std::string>>>> sessions;
  std::vector<const MountCase*> accepted;
  for (const MountCase& c : kCases) {
    if (!c.refused_at.empty()) continue;
    accepted.push_back(&c);
    works.push_back(std::make_unique<TempDir>());
    sessions.push_back(std::async(std::launch::async, [this, &c, &work = *works.back()] {
      return DosboxDrives(tree_.Write(c, work), work);
    }));
  }
  for (size_t i = 0; i < accepted.size(); ++i) {
    SCOPED_TRACE(accepted[i]->what);
    EXPECT_EQ(sessions[i].get(), tree_.Expected(*accepted[i])) << works[i]->Read("dosbox.log");
  }
}

TEST_F(DosboxMountsTest, DosboxRunsALineWithAControlByteAsAnotherLine) {
  // Passing such a line over would be wrong: DOSBox drops the byte and mounts.
  KORMAK_REQUIRE_TOOL("dosbox");
  const TempDir work;
  const std::filesystem::path conf =
      work.Write("conf.conf", tree_.WithTree("[autoexec]\nmo\x01unt j {T}/b\x02"
                                             "bs\n"));
  EXPECT_FALSE(dos::MountsFromConfigurationFiles(conf.string()).ok());
  EXPECT_EQ(DosboxDrives({conf}, work), (std::map<char, std::string>{{'J', tree_.Path() + "/bbs"}}))
      << work.Read("dosbox.log");
}

TEST_F(DosboxMountsTest, TheRoomForAutoexecEndsWhereDosboxStops) {
  KORMAK_REQUIRE_TOOL("dosbox");
  const TempDir work;
  const std::filesystem::path list = work.MakeDir("list");
  // One file holds it all, the list's own lines too, so that both read the same [autoexec].
  const std::string lines = "mount c " + tree_.Path() + "/bbs\nmount y " + list.string() +
                            "\nmount > y:\\mounts.txt\nexit\n";
  for (const size_t data : {size_t{4093}, size_t{4094}}) {
    SCOPED_TRACE(data);
    const std::string rem = "rem " + std::string(data - lines.size() - 5, 'x') + "\n";
    const std::filesystem::path conf = work.Write("room.conf", "[autoexec]\n" + rem + lines);
    std::filesystem::remove(list / "MOUNTS.TXT");
    const bool read = dos::MountsFromConfigurationFiles(conf.string()).ok();
    testing_support::RunDosbox(work.path(), {conf}, {});
    EXPECT_EQ(read, data == 4093);
    EXPECT_EQ(std::filesystem::exists(list / "MOUNTS.TXT"), read) << work.Read("dosbox.log");
  }
}

}  // namespace
