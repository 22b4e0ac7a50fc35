#include "farea/area_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dos/host_dos.h"
#include "farea/cut_at_nul.h"
#include "tests/support/dos_pass_through.h"
#include "tests/support/register_recorder.h"
#include "tests/support/temp_dir.h"
#include "tools/farea_record_builder.h"

namespace {

// The records the first read takes, and the first record past them.
constexpr int32_t kChunk = farea::kFirstReadRecords;
constexpr int32_t kPastFirstChunk = kChunk + 1;

std::string Areas(int count, const std::string& prefix = "Area") {
  std::vector<tools::AreaFields> areas;
  for (int i = 1; i <= count; ++i) {
    areas.push_back({prefix + " " + std::to_string(i), "list" + std::to_string(i), "index"});
  }
  return tools::MakeAreaFile(areas);
}

std::string ShownName(const farea::AreaFile& file) {
  return std::string(farea::CutAtNul(file.Record().AreaName()));
}

// Whether record `area` reads as itself: there, and named after its number.
::testing::AssertionResult ReadsArea(farea::AreaFile& file, int32_t area) {
  int32_t number = area;
  if (!file.ReadAreaRecord(number).ok()) return ::testing::AssertionFailure() << "read failed";
  if (number != area) return ::testing::AssertionFailure() << "read as record " << number;
  if (ShownName(file) != "Area " + std::to_string(area)) {
    return ::testing::AssertionFailure() << "named " << ShownName(file);
  }
  return ::testing::AssertionSuccess();
}

class AreaFileTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  dos::HostDos host_dos_{dos::DriveMap{{'C', dir_.path().string()}}, dir_.path().string()};
  testing_support::RegisterRecorder dos_{host_dos_};
  console::Console console_;
  farea::AreaFile file_{dos_, console_};
};

TEST_F(AreaFileTest, AppendsABackslashUnlessTheTextIsEmptyOrEndsInOne) {
  dir_.Write("FAREA.DAT", Areas(1, "Top"));
  dir_.Write("areas/FAREA.DAT", Areas(2, "Sub"));
  const struct {
    std::string command_text;
    std::string extended;
    std::string first_area;
  } cases[] = {
      {"", "", "Top 1"},
      {"C:", "C:\\", "Top 1"},
      {"AREAS", "AREAS\\", "Sub 1"},
      {"AREAS\\", "AREAS\\", "Sub 1"},
      {"areas/", "areas/\\", "Sub 1"},
      {"AREAS   ", "AREAS   \\", "Sub 1"},
  };
  for (const auto& c : cases) {
    farea::AreaFile file(dos_, console_);
    std::string text = c.command_text;
    file.OpenAreaFile(text);
    EXPECT_EQ(text, c.extended);
    int32_t number = 1;
    ASSERT_TRUE(file.ReadAreaRecord(number).ok());
    EXPECT_EQ(ShownName(file), c.first_area) << c.command_text;
    file.CloseAreaFile();
  }
}

TEST_F(AreaFileTest, OpensForReadingOnlyAndNeverCreates) {
  dir_.Write("FAREA.DAT", Areas(1));
  std::filesystem::permissions(dir_.path() / "FAREA.DAT", std::filesystem::perms::owner_read);
  std::string text;
  file_.OpenAreaFile(text);
  int32_t number = 1;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(ShownName(file_), "Area 1");
  EXPECT_EQ(dos_.Calls(testing_support::DosCallKind::kCreate), 0);
  for (dos::OpenMode mode : dos_.open_modes) EXPECT_EQ(mode, dos::OpenMode::kRead);
  EXPECT_FALSE(dos_.open_modes.empty());
}

TEST_F(AreaFileTest, AFailedOpenPrintsTheNameTriedAndEndsWithStatusZero) {
  dir_.MakeDir("empty");
  const std::string long_dir(70, 'D');
  const struct {
    std::string command_text;
    std::vector<std::string> rows;  // rows 1 to 3 of the screen
  } cases[] = {
      {"", {"", "Error Opening: FAREA.DAT", ""}},
      {"EMPTY", {"", "Error Opening: EMPTY\\FAREA.DAT", ""}},
      {"NOWHERE\\", {"", "Error Opening: NOWHERE\\FAREA.DAT", ""}},
      {"*", {"", "Error Opening: *\\FAREA.DAT", ""}},
      // Each of the three items starts a new line when it does not fit the rest of the line.
      {long_dir, {"", "Error Opening:", long_dir + "\\FAREA.DAT"}},
  };
  for (const auto& c : cases) {
    console::Console console;
    farea::AreaFile file(dos_, console);
    std::string text = c.command_text;
    try {
      file.OpenAreaFile(text);
      ADD_FAILURE() << "opened " << c.command_text;
    } catch (const farea::AreaFileNotOpened&) {
    }
    for (int row = 1; row <= 3; ++row) {
      std::string shown(console.Screen().Row(row));
      shown.erase(shown.find_last_not_of(std::string(" \0", 2)) + 1);
      EXPECT_EQ(shown, c.rows[row - 1]) << c.command_text << " row " << row;
    }
    EXPECT_EQ(console.Screen().CursorColumn(), 1);
  }
  EXPECT_FALSE(dir_.Exists("FAREA.DAT"));
  EXPECT_FALSE(dir_.Exists("empty/FAREA.DAT"));
  EXPECT_EQ(dos_.Calls(testing_support::DosCallKind::kCreate), 0);
}

TEST_F(AreaFileTest, ReadsEveryWholeRecordAndNoPieceBehindThem) {
  dir_.Write("FAREA.DAT", Areas(2) + std::string(40, '#'));  // 2,600 bytes
  std::string text;
  file_.OpenAreaFile(text);
  ASSERT_TRUE(file_.Length().ok());
  EXPECT_EQ(file_.Length().value(), 2600);

  int32_t number = 2;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(number, 2);
  EXPECT_EQ(ShownName(file_), "Area 2");

  const farea::FileAreaRecord before = file_.Record();
  number = 3;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(number, 0);
  EXPECT_EQ(file_.Record().bytes, before.bytes);

  number = 1;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(ShownName(file_), "Area 1");
}

TEST_F(AreaFileTest, AsksTheLengthAnewForEveryRecord) {
  const std::filesystem::path farea = dir_.Write("FAREA.DAT", Areas(3));
  std::string text;
  file_.OpenAreaFile(text);
  int32_t number = 3;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(number, 3);
  std::filesystem::resize_file(farea, 2 * farea::kRecordSize);
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ShownName(file_), "Area 3");
}

TEST_F(AreaFileTest, ReadsRecordsAheadInFewCallsAndEachOneRight) {
  // Reads of 64, 128, 256 and 320 records, then 320 again for the last few.
  static_assert(kChunk == 64 && farea::kReadAheadRecords == 320);
  constexpr int32_t kAreas = 64 + 128 + 256 + 320 + 8;
  dir_.Write("FAREA.DAT", Areas(kAreas));
  std::string text;
  file_.OpenAreaFile(text);
  for (int32_t area = 1; area <= kAreas; ++area) ASSERT_TRUE(ReadsArea(file_, area)) << area;
  EXPECT_EQ(dos_.Calls(testing_support::DosCallKind::kRead), 5);
}

// Services that scribble over the bytes of every read hinted at once, as a helper reading them
// may at any moment until the read itself, and note the hints and reads asked for.
class ScribblingDos : public testing_support::DosPassThrough {
 public:
  struct Read {
    int64_t offset;
    const uint8_t* bytes;
    size_t size;
    friend bool operator==(const Read&, const Read&) = default;
  };
  using DosPassThrough::DosPassThrough;

  void ReadAheadAt(dos::FileHandle, int64_t offset, std::span<uint8_t> into) override {
    hints.push_back({offset, into.data(), into.size()});
    pending = hints.back();
    std::memset(into.data(), 'Z', into.size());
  }
  dos::DosResult<size_t> ReadAt(dos::FileHandle file, int64_t offset,
                                std::span<uint8_t> into) override {
    reads.push_back({offset, into.data(), into.size()});
    // The file's next read ends what was read ahead of it.
    pending.reset();
    return DosPassThrough::ReadAt(file, offset, into);
  }

  std::vector<Read> hints;
  std::vector<Read> reads;
  std::optional<Read> pending;  // a hint no read has ended yet
};

TEST_F(AreaFileTest, ARecordReadAheadIsLookedAtOnlyOnceItsReadIsMade) {
  ScribblingDos scribbling(host_dos_);
  farea::AreaFile file(scribbling, console_);
  static_assert(kChunk == 64 && farea::kReadAheadRecords == 320);
  constexpr int32_t kAreas = 64 + 128 + 256 + 320 + 320 + 8;
  dir_.Write("FAREA.DAT", Areas(kAreas));
  std::string text;
  file.OpenAreaFile(text);
  for (int32_t area = 1; area <= kAreas; ++area) {
    ASSERT_TRUE(ReadsArea(file, area)) << area;
    // Nothing the walk may look at next is being read ahead.
    for (const farea::FileAreaRecord& held : file.HeldFrom(area)) {
      if (!scribbling.pending) break;
      const uint8_t* const at = reinterpret_cast<const uint8_t*>(&held);
      const ScribblingDos::Read& hint = *scribbling.pending;
      ASSERT_FALSE(at >= hint.bytes && at < hint.bytes + hint.size) << "at area " << area;
    }
  }
  // From the second chunk on, each chunk after the next one is hinted, exactly as it is read.
  ASSERT_EQ(scribbling.hints.size(), 4U);
  for (const ScribblingDos::Read& hint : scribbling.hints) {
    EXPECT_NE(std::find(scribbling.reads.begin(), scribbling.reads.end(), hint),
              scribbling.reads.end())
        << "a hint at " << hint.offset << " that no read takes";
  }
}

TEST_F(AreaFileTest, ADeviceErrorKeepsTheNumberAndTheBuffer) {
  dir_.Write("FAREA.DAT", Areas(kChunk + 6));
  std::string text;
  file_.OpenAreaFile(text);
  const dos::DosError device_error{dos::DosFailure::kDeviceIo};
  // The second read takes the records past the first chunk ahead of the walk; it fails, and so
  // does the one made when the first of them is asked for.
  dos_.FailCall(testing_support::DosCallKind::kRead, 2, device_error);
  dos_.FailCall(testing_support::DosCallKind::kRead, 3, device_error);
  int32_t number = 1;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  number = kPastFirstChunk;  // beyond the records read with the first
  const dos::DosStatus status = file_.ReadAreaRecord(number);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), device_error);
  EXPECT_EQ(number, kPastFirstChunk);
  EXPECT_EQ(ShownName(file_), "Area 1");
  // The next read asks again.
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(ShownName(file_), "Area " + std::to_string(kPastFirstChunk));
}

TEST_F(AreaFileTest, AFileCutBetweenItsLengthAndTheReadKeepsTheBuffer) {
  const std::filesystem::path farea = dir_.Write("FAREA.DAT", Areas(kChunk + 6));
  std::string text;
  file_.OpenAreaFile(text);
  // The read ahead of the records past the first chunk fails, so the first of them is read when
  // it is asked for; between that length call and that read the file loses all but the first
  // half of it.
  dos_.FailCall(testing_support::DosCallKind::kRead, 2, dos::DosError{dos::DosFailure::kDeviceIo});
  dos_.AfterCall(testing_support::DosCallKind::kLength, 2, [&] {
    std::filesystem::resize_file(farea, kChunk * farea::kRecordSize + farea::kRecordSize / 2);
  });
  int32_t number = 1;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  number = kPastFirstChunk;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ShownName(file_), "Area 1");
  number = kChunk;
  ASSERT_TRUE(file_.ReadAreaRecord(number).ok());
  EXPECT_EQ(ShownName(file_), "Area " + std::to_string(kChunk));
  EXPECT_EQ(dos_.Calls(testing_support::DosCallKind::kRead), 3);
}

}  // namespace
