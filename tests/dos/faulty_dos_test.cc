// The fault-injecting wrapper: the chosen call fails, every other reaches the real services.
#include "tests/support/faulty_dos.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/find_first_client.h"
#include "dos/host_dos.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DosError;
using dos::DosFailure;
using dos::OpenMode;
using testing_support::DosCallKind;
using testing_support::FaultyDos;

class FaultyDosTest : public ::testing::Test {
 protected:
  FaultyDosTest()
      : real_(dos::DriveMap{{'C', root_.path().string()}}, root_.path().string()), faulty_(real_) {
    root_.Write("a.dat", "abc");
  }

  testing_support::TempDir root_;
  dos::HostDos real_;
  FaultyDos faulty_;
};

TEST_F(FaultyDosTest, TheKthCallOfAKindFailsAndTheOthersPass) {
  faulty_.FailCall(DosCallKind::kOpen, 2, DosError{DosFailure::kTooManyFiles});
  const auto first = faulty_.Open("A.DAT", OpenMode::kRead);
  const auto second = faulty_.Open("A.DAT", OpenMode::kRead);
  const auto third = faulty_.Open("A.DAT", OpenMode::kRead);
  ASSERT_TRUE(first.ok());
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().Message(), "Too many files");
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(faulty_.Calls(DosCallKind::kOpen), 3);
  EXPECT_EQ(faulty_.Calls(DosCallKind::kCreate), 0);
  EXPECT_EQ(third.value(), 6);  // the failed open never reached the real services
  faulty_.Close(first.value());
  faulty_.Close(third.value());
}

TEST_F(FaultyDosTest, EachKindCanFail) {
  const DosError error{DosFailure::kDeviceIo};
  for (const DosCallKind kind : {DosCallKind::kCreate, DosCallKind::kRead, DosCallKind::kWrite,
                                 DosCallKind::kLength, DosCallKind::kClose}) {
    faulty_.FailCall(kind, 1, error);
  }
  EXPECT_FALSE(faulty_.Create("NEW.DAT").ok());
  EXPECT_FALSE(root_.Exists("NEW.DAT"));
  const auto file = faulty_.Open("A.DAT", OpenMode::kReadWrite).value();
  std::array<uint8_t, 3> buffer{};
  EXPECT_FALSE(faulty_.ReadAt(file, 0, buffer).ok());
  EXPECT_TRUE(faulty_.ReadAt(file, 0, buffer).ok());
  EXPECT_FALSE(faulty_.Write(file, buffer).ok());
  EXPECT_FALSE(faulty_.Length(file).ok());
  EXPECT_EQ(faulty_.Length(file).value(), 3);  // the failed write wrote nothing
  EXPECT_FALSE(faulty_.Close(file).ok());
  // The failed close still released the handle.
  EXPECT_FALSE(real_.Length(file).ok());
  for (const DosCallKind kind :
       {DosCallKind::kCreate, DosCallKind::kOpen, DosCallKind::kWrite, DosCallKind::kClose}) {
    EXPECT_EQ(faulty_.Calls(kind), 1);
  }
  EXPECT_EQ(faulty_.Calls(DosCallKind::kRead), 2);
  EXPECT_EQ(faulty_.Calls(DosCallKind::kLength), 2);
}

TEST_F(FaultyDosTest, AFailedFindFirstSetsTheCarryAndTheCodeAndLeavesTheAreaAlone) {
  faulty_.FailCall(DosCallKind::kFindFirst, 2, DosError{DosFailure::kPathNotFound});
  dos::FindFirstClient search(faulty_);
  const auto find = [&search] {
    search.SetTransferArea(search.TransferAreaOffset());
    return search.FindFirst(0x3F, "C:\\A.DAT");
  };
  ASSERT_TRUE(find().found);
  EXPECT_EQ(search.TransferArea().Name(), "A.DAT");
  const std::span<uint8_t> area =
      faulty_.Memory().Bytes(search.TransferAreaOffset(), dos::kTransferAreaSize);
  std::fill(area.begin(), area.end(), uint8_t{0x5A});
  const dos::SearchOutcome failed = find();
  EXPECT_FALSE(failed.found);
  EXPECT_NE(search.Output().flags & dos::kCarryFlag, 0);
  EXPECT_EQ(failed.code, 3);
  EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](uint8_t b) { return b == 0x5A; }));
  EXPECT_TRUE(find().found);
  // Only find first counts as one; setting the transfer area does not.
  EXPECT_EQ(faulty_.Calls(DosCallKind::kFindFirst), 3);
}

}  // namespace
