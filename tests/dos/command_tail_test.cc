#include "dos/command_tail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandTailTest, ArgumentsJoinedBehindOneLeadingBlank) {
  struct Case {
    std::vector<const char*> arguments;  // without the program name
    const char* tail;
  } const cases[] = {
      {{}, ""},
      {{"/A"}, " /A"},
      {{"c:\\areas", "/a"}, " c:\\areas /a"},
      {{"two  blanks"}, " two  blanks"},  // blanks inside an argument stay
      {{""}, " "},
      {{"", "x"}, "  x"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"kormak"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(dos::CommandTailFromArguments(static_cast<int>(argv.size()), argv.data()), c.tail);
  }
}

}  // namespace
