#include "planner/batch_script.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/host_dos.h"
#include "tests/support/faulty_dos.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::DosCallKind;

class BatchScriptTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  dos::HostDos host_dos_{dos::DriveMap{}, dir_.path().string()};
  testing_support::FaultyDos dos_{host_dos_};
  planner::BatchScript batch_{dos_};
};

TEST_F(BatchScriptTest, WritesEachLineWithCarriageReturnAndLineFeed) {
  ASSERT_TRUE(batch_.CreateBatchScript().ok());
  batch_.WriteAreaCommands(3, 0);
  batch_.WriteAreaCommands(12, 1);
  batch_.WriteAreaCommands(2147483647, 0);
  batch_.Finish();
  EXPECT_EQ(dir_.Read("kormakx.bat"),
            "DUNVREL /F:3\r\nZELPORAK /F:12\r\nDUNVREL /F:12\r\nDUNVREL /F:2147483647\r\n");
  EXPECT_FALSE(batch_.WriteFailed());
}

TEST_F(BatchScriptTest, ReplacesAnEarlierLongerScriptOnlyWhenFinished) {
  dir_.Write("kormakx.bat", std::string(500, 'x'));
  ASSERT_TRUE(batch_.CreateBatchScript().ok());
  EXPECT_EQ(dir_.Read("kormakx.bat"), std::string(500, 'x'));
  batch_.WriteUpToDateLine();
  batch_.Finish();
  EXPECT_EQ(dir_.Read("kormakx.bat"), "@ECHO All Indexs Up-to-date, DUNVREL not called...\r\n");
}

TEST_F(BatchScriptTest, WritesThousandsOfLinesInFewCalls) {
  ASSERT_TRUE(batch_.CreateBatchScript().ok());
  std::string expected;
  for (int area = 1; area <= 5000; ++area) {
    batch_.WriteAreaCommands(area, 1);
    expected +=
        "ZELPORAK /F:" + std::to_string(area) + "\r\nDUNVREL /F:" + std::to_string(area) + "\r\n";
  }
  batch_.Finish();
  EXPECT_EQ(dir_.Read("kormakx.bat"), expected);
  EXPECT_LE(dos_.Calls(DosCallKind::kWrite), static_cast<int>(expected.size() / 8192 + 1));
}

TEST_F(BatchScriptTest, AFailedWriteIsRememberedAndLeavesTheScriptEmpty) {
  dir_.Write("kormakx.bat", "DUNVREL /F:7\r\n");
  ASSERT_TRUE(batch_.CreateBatchScript().ok());
  dos_.FailCall(DosCallKind::kWrite, 1, {dos::DosFailure::kDiskFull});
  for (int area = 1; area <= 2000; ++area) batch_.WriteAreaCommands(area, 0);
  batch_.Finish();
  EXPECT_TRUE(batch_.WriteFailed());
  EXPECT_EQ(dir_.Read("kormakx.bat"), "");
}

TEST_F(BatchScriptTest, AFailedCloseCountsAsAFailedWrite) {
  ASSERT_TRUE(batch_.CreateBatchScript().ok());
  batch_.WriteUpToDateLine();
  dos_.FailCall(DosCallKind::kClose, 1, {dos::DosFailure::kDeviceIo});
  batch_.Finish();
  EXPECT_TRUE(batch_.WriteFailed());
}

}  // namespace
