// A board whose host paths pass PATH_MAX (a drive root deep below nested directories, each name
// short enough) is read, listed and statted as any other: the sequential walk and the lookahead
// plan every due area, and the same ones.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/run/kormak_process.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;

// Removes `name` in `parent` and all below it, name by name: the whole paths are too long.
void RemoveTree(int parent, const char* name) {
  const int directory = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory < 0) {
    unlinkat(parent, name, 0);
    return;
  }
  DIR* listing = fdopendir(directory);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    const std::string entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") names.push_back(entry_name);
  }
  for (const std::string& entry_name : names) RemoveTree(dirfd(listing), entry_name.c_str());
  closedir(listing);
  unlinkat(parent, name, AT_REMOVEDIR);
}

// A directory whose path is about `length` characters, nested 200-character names below `top`.
class DeepDirectory {
 public:
  DeepDirectory(const fs::path& top, size_t length) : top_(top), path_(top.string()) {
    constexpr size_t kNameLength = 200;
    descriptor_ = open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; path_.size() < length; ++level) {
      const size_t left = length - path_.size() - 1;
      std::string name = "n" + std::to_string(level);
      name.resize(std::max(name.size(), std::min(kNameLength, left)), 'x');
      if (level == 0) first_ = name;
      if (mkdirat(descriptor_, name.c_str(), 0755) != 0) throw std::runtime_error("mkdirat");
      const int next = openat(descriptor_, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(descriptor_);
      if (next < 0) throw std::runtime_error("openat");
      descriptor_ = next;
      path_ += "/" + name;
    }
  }
  ~DeepDirectory() {
    close(descriptor_);
    const int top = open(top_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    RemoveTree(top, first_.c_str());
    close(top);
  }
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

  const std::string& Path() const { return path_; }
  // Moves `directory` (a short path) to `name` in here.
  void MoveIn(const fs::path& directory, const char* name) const {
    if (renameat(AT_FDCWD, directory.c_str(), descriptor_, name) != 0) {
      throw std::runtime_error("renameat");
    }
  }

 private:
  fs::path top_;
  std::string path_;
  std::string first_;
  int descriptor_ = -1;
};

constexpr int kAreas = 1200;

// Areas in the root and in two directories below it, in capitals over lower-case host names
// and spelt as on the host by turns; a third of them due.
std::string BoardDescription(bool host_files) {
  static const char* const kDirectories[] = {"", "areas\\", "more\\"};
  std::string description;
  for (int area = 0; area < kAreas; ++area) {
    std::string host = "c:\\" + std::string(kDirectories[area % 3]) + "a" + std::to_string(area);
    if (host_files) {
      description += "A | " + host + ".lst | " + (area % 3 == 0 ? "1995-06-10" : "1995-06-08") +
                     " 10:00:00 | " + host + ".idx | 1995-06-09 10:00:00\n";
      continue;
    }
    if (area % 2 == 0) {
      for (char& c : host) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    description += "Area " + std::to_string(area) + " | " + host + ".lst | missing | " + host +
                   ".idx | missing\n";
  }
  return description;
}

TEST(LongPathTest, ABoardPastPathMaxIsPlannedWholeAndAlikeAtEveryWidth) {
  const testing_support::TempDir dir;
  fs::create_directory(dir.path() / "deep");
  fs::create_directory(dir.path() / "run");
  // The root's own path fits; FAREA.DAT's and every area file's do not.
  const DeepDirectory deep(dir.path() / "deep", PATH_MAX - 12);
  const fs::path board = dir.path() / "board";
  tools::LayOutBoard(tools::ParseBoardDescription(BoardDescription(true)), board);
  tools::LayOutBoard(tools::ParseBoardDescription(BoardDescription(false)), board);
  // FAREA.DAT also beside the run, so that the lookups are seen apart from its opening.
  fs::copy_file(board / "FAREA.DAT", dir.path() / "run" / "FAREA.DAT");
  deep.MoveIn(board, "b");
  const std::string root = deep.Path() + "/b";
  ASSERT_LT(root.size(), size_t{PATH_MAX});
  ASSERT_GE(root.size() + std::string("/FAREA.DAT").size(), size_t{PATH_MAX});

  std::vector<std::string> batches;
  std::vector<std::string> reports;
  for (const bool area_file_in_root : {false, true}) {
    for (const std::string width : {"1", "8"}) {
      SCOPED_TRACE("KORVEX_LOOKAHEAD=" + width +
                   (area_file_in_root ? ", FAREA.DAT in the root" : ", FAREA.DAT beside"));
      const std::vector<std::string> arguments =
          area_file_in_root ? std::vector<std::string>{root} : std::vector<std::string>{};
      const run_tests::ProcessResult result =
          run_tests::RunKormak(dir.path() / "run", arguments,
                               {"TZ=UTC", "KORVEX_DRIVE_C=" + root, "KORVEX_LOOKAHEAD=" + width});
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.errors.substr(0, 300), "");
      batches.push_back(testing_support::ReadFile(dir.path() / "run" / "kormakx.bat"));
      reports.push_back(result.output);
      EXPECT_EQ(std::count(batches.back().begin(), batches.back().end(), '\n'), kAreas / 3);
    }
  }
  for (size_t run = 1; run < batches.size(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EXPECT_TRUE(batches[run] == batches[0]);
    EXPECT_TRUE(reports[run] == reports[0]);
  }
}

}  // namespace
