// Stats through kept directory descriptors give the answers of stats by the whole path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos/host_stat.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

void ExpectSameAnswer(dos::KeptDirectories& kept, const std::string& host_path,
                      size_t name_length) {
  std::string trace = host_path;
  trace.append(", name of ").append(std::to_string(name_length));
  SCOPED_TRACE(trace);
  const dos::HostStat whole = dos::StatHostPath(host_path);
  const dos::HostStat through = kept.Stat(host_path, name_length);
  EXPECT_EQ(through.error, whole.error);
  if (whole.ok() && through.ok()) {
    EXPECT_EQ(through.info.st_ino, whole.info.st_ino);
    EXPECT_EQ(through.info.st_mode, whole.info.st_mode);
  }
}

TEST(KeptDirectoriesTest, AnswerAsTheWholePathDoes) {
  TempDir root;
  const std::string base = root.path().string();
  root.Write("d/a.lst", "x");
  root.MakeDir("d/sub");
  root.Write("file", "x");
  const struct {
    std::string path;
    size_t name_length;
  } cases[] = {
      {base + "/d/a.lst", 5},    {base + "/d/a.lst", 5},  // the directory once kept
      {base + "/d/missing", 7},  {base + "/d/sub", 3},
      {base + "/gone/a.lst", 5},                             // a directory that cannot be opened
      {base + "/gone/b.lst", 5}, {base + "/file/a.lst", 5},  // a file where a directory should be
      {base + "/d/.", 1},        {base + "/d/sub/..", 2},
      {base + "/d/a.lst", 0},   // no name: the whole path
      {base + "/d/a.lst", 99},  // more than the path
      {base + "/d/a.lst", 3},   // a name that does not follow a "/"
  };
  dos::KeptDirectories kept;
  for (const auto& c : cases) ExpectSameAnswer(kept, c.path, c.name_length);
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
  dos::KeptDirectories kept;
  // Twice over, so that kept directories are found again among the ones asked by path.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& file : files) ExpectSameAnswer(kept, file, 5);
  }
}

TEST(KeptDirectoriesTest, StatThroughKeptDirectoryFindsTheNameAfterTheLastSlash) {
  TempDir root;
  root.Write("d/a.lst", "x");
  for (const std::string& path :
       {root.path().string() + "/d/a.lst", root.path().string() + "/d/none", std::string("rel")}) {
    SCOPED_TRACE(path);
    const dos::HostStat whole = dos::StatHostPath(path);
    const dos::HostStat through = dos::StatThroughKeptDirectory(path);
    EXPECT_EQ(through.error, whole.error);
    if (whole.ok()) {
      EXPECT_EQ(through.info.st_ino, whole.info.st_ino);
    }
  }
}

}  // namespace
