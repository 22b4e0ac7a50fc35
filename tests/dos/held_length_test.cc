// A file's length answered from memory is always the one the system would answer: whoever
// changes the file, in this process or another, is held off until the length is asked anew.
#include "dos/host/held_length.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

class HeldLengthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.Write("FAREA.DAT", std::string(5 * 1280, 'x'));
    descriptor_ = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor_, 0);
    // Where the temporary directory's filesystem gives no lease, every length is asked anyway
    // and nothing here can tell the two ways apart.
    const int probe = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool leases = fcntl(probe, F_SETLEASE, F_RDLCK) == 0;
    close(probe);
    if (!leases) GTEST_SKIP() << "no file leases on the filesystem of " << dir_.path();
  }
  void TearDown() override {
    if (descriptor_ >= 0) {
      lengths_.Forget(descriptor_);
      close(descriptor_);
    }
  }

  // Asks `times` times in a row.
  void Ask(int times) {
    for (int ask = 0; ask < times; ++ask) ASSERT_EQ(lengths_.Of(descriptor_).value(), 5 * 1280);
  }
  // Asks as often as it takes for the length to be held from then on.
  void Hold() {
    Ask(dos::HeldLength::kAsksBeforeHeld);
    ASSERT_TRUE(lengths_.Holds(descriptor_));
  }

  TempDir dir_;
  fs::path file_;
  int descriptor_ = -1;
  dos::HeldLength lengths_;
};

// A small FAREA.DAT is asked each time: its few lengths cost less than the lease would.
TEST_F(HeldLengthTest, AFileIsHeldOnlyOnceAskedEnoughTimesInARow) {
  Ask(dos::HeldLength::kAsksBeforeHeld - 1);
  EXPECT_FALSE(lengths_.Holds(descriptor_));
  // Another file asked between starts the count again.
  const int other = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(lengths_.Of(other).value(), 5 * 1280);
  Ask(1);
  EXPECT_FALSE(lengths_.Holds(descriptor_));
  close(other);
  Ask(dos::HeldLength::kAsksBeforeHeld - 1);
  EXPECT_TRUE(lengths_.Holds(descriptor_));
}

TEST_F(HeldLengthTest, ACutInThisProcessIsSeenAtTheNextAsk) {
  Hold();
  for (const uintmax_t kept : {3 * 1280U, 3 * 1280U - 1, 0U}) {
    fs::resize_file(file_, kept);
    EXPECT_EQ(lengths_.Of(descriptor_).value(), static_cast<int64_t>(kept));
    EXPECT_FALSE(lengths_.Holds(descriptor_));
  }
}

TEST_F(HeldLengthTest, AnotherProcessCutsOnlyAfterTheLengthIsLetGo) {
  Hold();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(truncate(file_.c_str(), 1280) == 0 ? 0 : 1);
  // The child's cut waits for this process; the length answered is the whole file's until
  // it has gone through, and the cut one from then on.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int64_t length = 5 * 1280;
  while (length == 5 * 1280 && std::chrono::steady_clock::now() < give_up) {
    length = lengths_.Of(descriptor_).value();
    ASSERT_TRUE(length == 5 * 1280 || length == 1280) << length;
  }
  EXPECT_EQ(length, 1280);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(fs::file_size(file_), 1280U);
}

TEST_F(HeldLengthTest, AFileOpenForWritingIsAskedEveryTime) {
  const int writer = open(file_.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  for (const off_t kept : {4 * 1280, 2 * 1280 + 7, 0}) {
    EXPECT_EQ(lengths_.Of(descriptor_).value(), 5 * 1280);
    ASSERT_EQ(ftruncate(writer, kept), 0);
    EXPECT_EQ(lengths_.Of(descriptor_).value(), kept);
    EXPECT_FALSE(lengths_.Holds(descriptor_));
    ASSERT_EQ(ftruncate(writer, 5 * 1280), 0);
  }
  close(writer);
}

TEST_F(HeldLengthTest, AClosedFileIsForgottenWhenItsNumberComesBack) {
  Hold();
  lengths_.Forget(descriptor_);
  close(descriptor_);
  const fs::path other = dir_.Write("OTHER.DAT", std::string(7, 'y'));
  descriptor_ = open(other.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor_, 0);
  // Once a file has been held, no other is: a run holds FAREA.DAT only.
  for (int ask = 0; ask < dos::HeldLength::kAsksBeforeHeld; ++ask) {
    EXPECT_EQ(lengths_.Of(descriptor_).value(), 7);
  }
  EXPECT_FALSE(lengths_.Holds(descriptor_));
}

}  // namespace
