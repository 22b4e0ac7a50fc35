#include "farea/cut_at_nul.h"

#include <gtest/gtest.h>

#include <string>

#include "farea/file_area_record.h"
#include "tools/farea_record_builder.h"

namespace {

using namespace std::string_literals;

TEST(CutAtNulTest, KeepsWhatComesBeforeTheFirstZeroByte) {
  const struct {
    std::string field;
    std::string text;
  } cases[] = {
      {"\0rest"s, ""},
      {"FILES.LST\0OLD.LST\0"s, "FILES.LST"},
      {"no zero at all", "no zero at all"},
      {"", ""},
      {"X\0"s, "X"},
      {" padded \0\0\0"s, " padded "},
  };
  for (const auto& c : cases) EXPECT_EQ(farea::CutAtNul(c.field), c.text);
}

TEST(FileAreaRecordTest, FieldsLieWhereTheHostWritesThem) {
  const std::string name41(41, 'N');
  const std::string bytes = tools::MakeAreaRecord({name41, "C:\\FILES\\ONE.LST", "X"});
  ASSERT_EQ(bytes.size(), farea::kRecordSize);
  farea::FileAreaRecord record;
  std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
  EXPECT_EQ(farea::CutAtNul(record.AreaName()), name41);
  EXPECT_EQ(farea::CutAtNul(record.ListFilePath()), "C:\\FILES\\ONE.LST");
  EXPECT_EQ(farea::CutAtNul(record.IndexFilePath()), "X");
  EXPECT_EQ(record.ListFilePath().size(), farea::kFilePathWidth);
}

}  // namespace
