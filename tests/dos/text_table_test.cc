// The bounded text table: entries found again by their text, kept in place while it grows,
// refused keys asked again, and nothing past the most it holds.
#include "dos/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kMost = 300;
using Table = dos::TextTable<std::string, kMost>;

std::string Key(size_t n) {
  std::string key = "F:\\AREA";
  key.append(std::to_string(n)).append("\\");
  return key;
}

TEST(TextTableTest, EntriesStayWhereTheyAreWhileTheTableGrows) {
  Table table;
  std::vector<const std::string*> first;
  for (size_t n = 0; n < kMost; ++n) {
    first.push_back(table.FindOrAdd(Key(n), [](std::string_view key, std::string& value) {
      value = std::string(key) + "!";
      return true;
    }));
    ASSERT_NE(first.back(), nullptr);
  }
  size_t made_again = 0;
  for (size_t n = 0; n < kMost; ++n) {
    const std::string* again = table.FindOrAdd(Key(n), [&](std::string_view, std::string&) {
      ++made_again;
      return true;
    });
    EXPECT_EQ(again, first[n]) << Key(n);
    EXPECT_EQ(*again, Key(n) + "!");
  }
  EXPECT_EQ(made_again, 0u);
  // Full: a new key gets nothing, and nothing is made for it.
  EXPECT_EQ(table.FindOrAdd("F:\\NEW\\", [&](std::string_view, std::string&) { return true; }),
            nullptr);
}

TEST(TextTableTest, ARefusedKeyIsAskedAgainAndClearForgetsAll) {
  Table table;
  int asked = 0;
  const auto refuse = [&](std::string_view, std::string&) {
    ++asked;
    return false;
  };
  EXPECT_EQ(table.FindOrAdd("C:\\X\\", refuse), nullptr);
  EXPECT_EQ(table.FindOrAdd("C:\\X\\", refuse), nullptr);
  EXPECT_EQ(asked, 2);
  const auto accept = [&](std::string_view, std::string& value) {
    ++asked;
    value = "kept";
    return true;
  };
  ASSERT_NE(table.FindOrAdd("C:\\X\\", accept), nullptr);
  table.Clear();
  const std::string* after = table.FindOrAdd("C:\\X\\", accept);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(*after, "kept");
  EXPECT_EQ(asked, 4);
}

}  // namespace
