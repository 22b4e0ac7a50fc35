// The register-block call: which words go in, which come out, and the carry flag.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos/host_dos.h"
#include "dos/transfer_area.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::DataSegment;
using dos::kCarryFlag;
using dos::kDosInterrupt;
using dos::kKeepSegment;
using dos::RegisterSet;

constexpr uint16_t kSetTransferArea = dos::ServiceWord(dos::kSetTransferAreaFunction);
constexpr uint16_t kFindFirst = dos::ServiceWord(dos::kFindFirstFunction);
constexpr uint16_t kOtherFlags = 0x0202;  // interrupt enable and a reserved bit

class RegisterCallTest : public ::testing::Test {
 protected:
  RegisterCallTest()
      : dos_(dos::DriveMap{{'C', root_.path().string()}}, root_.path().string()),
        area_(dos_.Memory().Reserve(dos::kTransferAreaSize)),
        search_path_(dos_.Memory().Reserve(64)) {
    root_.Write("found.txt", "12345");
  }

  void PutSearchPath(std::string_view text) {
    auto bytes = dos_.Memory().Bytes(search_path_, 64);
    std::copy(text.begin(), text.end(), bytes.begin());
    bytes[text.size()] = 0;
  }
  // Every word set to something of its own, so that a word that is lost shows.
  static RegisterSet Distinct(uint16_t ax, uint16_t dx) {
    return {ax, 0x1111, 0x003F, dx, 0x2222, 0x3333, 0x4444, kOtherFlags, kKeepSegment, 0x5555};
  }
  std::span<uint8_t> Area() { return dos_.Memory().Bytes(area_, dos::kTransferAreaSize); }

  testing_support::TempDir root_;
  dos::HostDos dos_;
  uint16_t area_;
  uint16_t search_path_;
};

TEST_F(RegisterCallTest, ASuccessfulCallStoresEveryWordAndClearsTheCarry) {
  RegisterSet out;
  RegisterSet in = Distinct(kSetTransferArea, area_);
  in.flags = kOtherFlags | kCarryFlag;
  dos_.CallDosService(kDosInterrupt, in, out);
  RegisterSet expected = in;
  expected.flags = kOtherFlags;
  expected.ds = DataSegment::kSegment;  // FFFFh kept DS as it stood
  EXPECT_EQ(out, expected);

  PutSearchPath("C:\\FOUND.TXT");
  in = Distinct(kFindFirst, search_path_);
  in.ds = DataSegment::kSegment;
  in.es = kKeepSegment;
  dos_.CallDosService(kDosInterrupt, in, out);
  expected = in;
  expected.ax = 0;
  expected.es = DataSegment::kSegment;  // ES starts as the data segment
  EXPECT_EQ(out, expected);
  EXPECT_EQ(Area()[dos::kSizeOffset], 5);
}

TEST_F(RegisterCallTest, FailuresSetTheCarryAndTheCodeOnly) {
  PutSearchPath("C:\\MISSING.TXT");
  struct Case {
    const char* what;
    uint8_t interrupt;
    uint16_t ax;
    uint16_t ds;
    uint16_t code;
  } const cases[] = {
      {"missing file", kDosInterrupt, kFindFirst, DataSegment::kSegment, 18},
      {"unknown function", kDosInterrupt, 0x3000, DataSegment::kSegment, 1},
      {"another interrupt", 0x10, kFindFirst, DataSegment::kSegment, 1},
      {"search path outside the data segment", kDosInterrupt, kFindFirst, 0x2000, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegisterSet in = Distinct(c.ax, search_path_);
    in.ds = c.ds;
    RegisterSet out;
    dos_.CallDosService(c.interrupt, in, out);
    RegisterSet expected = in;
    expected.ax = c.code;
    expected.flags = kOtherFlags | kCarryFlag;
    EXPECT_EQ(out, expected);
  }
}

TEST_F(RegisterCallTest, ATransferAreaThatCannotBeReachedIsRefusedAndTheOldOneStays) {
  RegisterSet in = Distinct(kSetTransferArea, area_);
  RegisterSet out;
  dos_.CallDosService(kDosInterrupt, in, out);
  ASSERT_EQ(out.flags & kCarryFlag, 0);
  for (const auto& [ds, dx] :
       {std::pair<uint16_t, uint16_t>{0x2000, area_}, {DataSegment::kSegment, 0xFFF0}}) {
    in = Distinct(kSetTransferArea, dx);
    in.ds = ds;
    dos_.CallDosService(kDosInterrupt, in, out);
    EXPECT_NE(out.flags & kCarryFlag, 0);
    EXPECT_EQ(out.ax, 9);
  }
  PutSearchPath("C:\\FOUND.TXT");
  in = Distinct(kFindFirst, search_path_);
  dos_.CallDosService(kDosInterrupt, in, out);
  ASSERT_EQ(out.flags & kCarryFlag, 0);
  EXPECT_EQ(std::string(Area().begin() + dos::kNameOffset, Area().begin() + dos::kNameOffset + 9),
            "FOUND.TXT");
}

TEST_F(RegisterCallTest, ASearchPathWithoutItsZeroByteIsPathNotFound) {
  const uint16_t last = static_cast<uint16_t>(DataSegment::kSize - 4);
  auto tail = dos_.Memory().Bytes(last, 4);
  std::copy_n("FOUN", 4, tail.begin());  // runs to the segment's end with no zero byte
  RegisterSet in = Distinct(kFindFirst, last);
  RegisterSet out;
  dos_.CallDosService(kDosInterrupt, in, out);
  EXPECT_NE(out.flags & kCarryFlag, 0);
  EXPECT_EQ(out.ax, 3);
}

TEST_F(RegisterCallTest, InAndOutMayBeOneBlock) {
  PutSearchPath("C:\\FOUND.TXT");
  RegisterSet both = Distinct(kFindFirst, search_path_);
  dos_.CallDosService(kDosInterrupt, both, both);
  EXPECT_EQ(both.ax, 0);
  EXPECT_EQ(both.flags, kOtherFlags);
  EXPECT_EQ(both.bx, 0x1111);
}

}  // namespace
