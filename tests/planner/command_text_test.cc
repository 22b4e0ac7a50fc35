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
      // The switch is the first "/A" that does not go on as a name: host paths keep their
      // components that begin with "a".
      {" c:\\ /ab", "C:\\ /AB", 0},
      {" /home/alice/bbs", "/HOME/ALICE/BBS", 0},
      {" /srv/archive /A", "/SRV/ARCHIVE   ", 1},
      {" C:\\BBS/AREAS", "C:\\BBS/AREAS", 0},
      {" bbs/a", "BBS  ", 1},
      {" /A", "  ", 1},
      {" /a.", "/A.", 0},
      {" /a\\x", "  \\X", 1},
      {" /a-b /a", "/A-B   ", 1},
      {" /a\xe9 /a!", "/A\xe9 /A!", 0},
  };
  for (const CommandCase& c : cases) {
    std::string text = planner::CommandTextFromTail(c.tail);
    const int16_t convert_first = planner::TakeConvertSwitch(text);
    EXPECT_EQ(text, c.directory) << '"' << c.tail << '"';
    EXPECT_EQ(convert_first, c.convert_first) << '"' << c.tail << '"';
  }
}

}  // namespace
