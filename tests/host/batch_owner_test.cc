// The file that replaces kormakx.bat keeps what the old one had as far as the host lets the
// runner give it: root keeps owner and group, a member of the file's group keeps the group,
// set-ID bits stay only with their owner, extended attributes the runner may read and set stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/host/host_process.h"
#include "tests/host/other_user.h"
#include "tests/support/expected_batch.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace {

namespace fs = std::filesystem;
using host_tests::Identity;

using host_tests::kOldPlan;

const Identity kRoot{0, 0};
// The owner of the old file, and another user; both are in the board's group 3000.
const Identity kOwner{2001, 2001, {3000}};
const Identity kMember{2002, 2002, {3000}};
const Identity kStranger{2002, 2002};

// A board in a directory anyone may write (not sticky: a rename over another's file is allowed).
struct SharedBoard {
  SharedBoard() {
    tools::LayOutBoard(tools::ParseBoardDescription(host_tests::kOneDueArea), dir.path());
    fs::permissions(dir.path(), fs::perms::all);
  }
  fs::path OldPlan(uid_t user, gid_t group, mode_t mode) const {
    const fs::path batch = dir.Write("kormakx.bat", kOldPlan);
    EXPECT_EQ(chown(batch.c_str(), user, group), 0);
    EXPECT_EQ(chmod(batch.c_str(), mode), 0);
    return batch;
  }
  testing_support::TempDir dir;
};

struct Kept {
  uid_t user;
  gid_t group;
  mode_t mode;
};

Kept KeptOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(lstat(file.c_str(), &info), 0);
  return {info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

TEST(BatchOwnerTest, TheReplacementKeepsOwnerGroupAndModeAsFarAsTheRunnerMayGiveThem) {
  KORMAK_REQUIRE_OTHER_USERS();
  const struct {
    const char* what;
    mode_t old_mode;
    Identity runner;
    Kept expected;
  } cases[] = {
      // A user cannot give a file away: the owner changes, the group and mode stay, so the old
      // owner, in group 3000, may still write the plan (the next run below shows it).
      {"a member of the file's group", 0664, kMember, {2002, 3000, 0664}},
      {"root", 0664, kRoot, {2001, 3000, 0664}},
      {"root, set-ID bits", 06777, kRoot, {2001, 3000, 06777}},
      // Neither the owner nor the group could be kept: no set-ID bit on the runner's own file.
      {"another user, set-ID bits", 06777, kStranger, {2002, 2002, 0777}},
      {"a member of the file's group, set-ID bits", 06775, kMember, {2002, 3000, 0775}},
      {"another user, a world-writable file", 0666, kStranger, {2002, 2002, 0666}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SharedBoard board;
    const fs::path batch = board.OldPlan(2001, 3000, c.old_mode);
    const run_tests::ProcessResult result = host_tests::RunAsOtherUser(c.runner, board.dir.path());
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(board.dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
    const Kept kept = KeptOf(batch);
    EXPECT_EQ(kept.user, c.expected.user);
    EXPECT_EQ(kept.group, c.expected.group);
    EXPECT_EQ(kept.mode, c.expected.mode) << std::oct << kept.mode;
    // The owner's next run still writes its plan over whatever the file holds.
    std::ofstream(batch, std::ios::binary | std::ios::trunc) << "ECHO not yet\r\n";
    const run_tests::ProcessResult next = host_tests::RunAsOtherUser(kOwner, board.dir.path());
    EXPECT_EQ(next.status, 0) << next.output << next.errors;
    EXPECT_EQ(board.dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
    EXPECT_EQ(host_tests::TemporaryFiles(board.dir.path()), std::vector<std::string>{});
  }
}

std::optional<std::string> Attribute(const fs::path& file, const char* name) {
  char value[256];
  const ssize_t size = lgetxattr(file.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<size_t>(size));
}

TEST(BatchOwnerTest, TheReplacementKeepsTheExtendedAttributesTheRunnerMayReadAndSet) {
  KORMAK_REQUIRE_OTHER_USERS();
  const struct {
    const char* what;
    Identity runner;
    bool privileged_kept;  // trusted.* and security.*: only root may set them
  } cases[] = {
      {"root", kRoot, true},
      {"a member of the file's group", kMember, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SharedBoard board;
    const fs::path batch = board.OldPlan(2001, 3000, 0664);
    for (const auto& [name, value] :
         {std::pair{"user.kormak.origin", "board"}, std::pair{"trusted.kormak", "root only"},
          std::pair{"security.kormak", "label"}}) {
      if (setxattr(batch.c_str(), name, value, std::strlen(value), 0) != 0) {
        GTEST_SKIP() << "this file system refuses " << name << ": " << std::strerror(errno);
      }
    }
    const run_tests::ProcessResult result = host_tests::RunAsOtherUser(c.runner, board.dir.path());
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(board.dir.Read("kormakx.bat"), testing_support::AreaCommands(1));
    EXPECT_EQ(Attribute(batch, "user.kormak.origin"), "board");
    const auto privileged = [&](const char* value) {
      return c.privileged_kept ? std::optional<std::string>(value) : std::nullopt;
    };
    EXPECT_EQ(Attribute(batch, "trusted.kormak"), privileged("root only"));
    EXPECT_EQ(Attribute(batch, "security.kormak"), privileged("label"));
  }
}

}  // namespace
