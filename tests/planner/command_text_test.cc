#include "planner/command_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandCase {
  std::string tail;
  std::string directory;
  int16_t convert_first;
};

TEST(CommandTextTest, TakesTheDirectoryAndTheSwitchFromTheTail) {
  const CommandCase cases[] = {
      {" c:\\areas /a", "C:\\AREAS   ", 1},
      {"/A/A", "  /A", 1},
      {" /a", "  ", 1},
      {"", "", 0},
      {"   ", "", 0},
      {" d:\\bbs\\files", "D:\\BBS\\FILES", 0},
      {"  mixed Case\\\xe9t\xe9 ", "MIXED CASE\\\xe9T\xe9 ", 0},  // only a to z change
      {"\tc:\\x", "\tC:\\X", 0},                                  // only blanks are dropped
      {" c:\\x\r/a", "C:\\X", 0},                                 // the tail ends at CR
      {std::string(" c:\\x\0/a", 8), "C:\\X", 0},                 // or at a zero byte
      {" c:\\x/ a", "C:\\X/ A", 0},
      {" c:\\ /ab", "C:\\   B", 1},
  };
  for (const CommandCase& c : cases) {
    std::string text = planner::CommandTextFromTail(c.tail);
    const int16_t convert_first = planner::TakeConvertSwitch(text);
    EXPECT_EQ(text, c.directory) << '"' << c.tail << '"';
    EXPECT_EQ(convert_first, c.convert_first) << '"' << c.tail << '"';
  }
}

}  // namespace
