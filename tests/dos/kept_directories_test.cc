// Stats through kept directory descriptors give the answers of stats by the whole path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos/host/host_stat.h"
#include "tests/support/linux_only.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

void ExpectSameAnswer(const std::string& host_path) {
  SCOPED_TRACE(host_path);
  const dos::HostStat whole = dos::StatHostPath(host_path);
  bool opened_directory = false;
  const dos::HostStat through = dos::StatThroughKeptDirectory(host_path, opened_directory);
  EXPECT_EQ(through.error, whole.error);
  if (whole.ok() && through.ok()) {
    EXPECT_EQ(through.info.kind, whole.info.kind);
    EXPECT_EQ(through.info.size, whole.info.size);
    EXPECT_EQ(through.info.modified, whole.info.modified);
  }
}

TEST(KeptDirectoriesTest, AnswerAsTheWholePathDoes) {
  TempDir root;
  const std::string base = root.path().string();
  root.Write("d/a.lst", "x");
  root.MakeDir("d/sub");
  root.Write("file", "x");
  for (const std::string& path : {
           base + "/d/a.lst",
           base + "/d/a.lst",  // the directory once kept
           base + "/d/missing",
           base + "/d/sub",
           base + "/gone/a.lst",  // a directory that cannot be opened
           base + "/gone/b.lst",
           base + "/file/a.lst",  // a file where a directory should be
           base + "/d/.",
           base + "/d/sub/..",
           std::string("no-directory"),
       }) {
    ExpectSameAnswer(path);
  }
}

// The lookahead tells the disk's pace from how fast stats are answered: a stat that first
// opened its directory must say so, or a cached board passes for a cold one.
TEST(KeptDirectoriesTest, OnlyTheFirstStatInADirectoryOpensIt) {
  KORMAK_LINUX_ONLY("Windows keeps no directory open");
  TempDir root;
  root.Write("first/a.lst", "x");
  root.Write("first/b.lst", "x");
  root.Write("second/a.lst", "x");
  const std::string base = root.path().string();
  const struct {
    const char* path;
    bool found;
    bool opens;
  } cases[] = {
      {"/first/a.lst", true, true},     {"/first/b.lst", true, false},
      {"/first/a.lst", true, false},    {"/second/a.lst", true, true},
      {"/first/missing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    bool opened_directory = !c.opens;
    EXPECT_EQ(dos::StatThroughKeptDirectory(base + c.path, opened_directory).ok(), c.found);
    EXPECT_EQ(opened_directory, c.opens);
  }
}

TEST(KeptDirectoriesTest, PastTheMostKeptDirectoriesNamesAreAskedByTheirWholePath) {
  TempDir root;
  const size_t directories = dos::kMostKeptDirectories + 50;
  std::vector<std::string> files;
  for (size_t d = 0; d < directories; ++d) {
    std::string relative = "d";
    relative.append(std::to_string(d)).append("/f.idx");
    root.Write(relative, "x");
    files.push_back(root.path().string().append("/").append(relative));
  }
  // Twice over, so that kept directories are found again among the ones asked by path.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& file : files) ExpectSameAnswer(file);
  }
}

}  // namespace
