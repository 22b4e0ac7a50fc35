// The key wait without a terminal: end of input, however it comes, ends it at once, and such
// an input is not interactive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "console/keyboard.h"

namespace {

enum class StandardInput { kDevNull, kPipeWithoutWriter, kClosed };

// Puts something else on standard input for the life of the object.
class ReplacedStandardInput {
 public:
  explicit ReplacedStandardInput(StandardInput kind) : saved_(dup(0)) {
    int replacement = -1;
    if (kind == StandardInput::kDevNull) replacement = open("/dev/null", O_RDONLY);
    if (kind == StandardInput::kPipeWithoutWriter) {
      int fds[2];
      if (pipe(fds) == 0) {
        close(fds[1]);
        replacement = fds[0];
      }
    }
    if (replacement >= 0) {
      dup2(replacement, 0);
      close(replacement);
    } else {
      close(0);
    }
  }
  ~ReplacedStandardInput() {
    dup2(saved_, 0);
    close(saved_);
  }

 private:
  int saved_;
};

class KeyWaitInputTest : public testing::TestWithParam<StandardInput> {};

// A hang here shows as the test's timeout.
TEST_P(KeyWaitInputTest, EndOfInputEndsWaitAndInputIsNotInteractive) {
  ReplacedStandardInput input(GetParam());
  console::TerminalKeyboard keyboard;
  EXPECT_FALSE(keyboard.Interactive());
  keyboard.WaitForKey();
}

INSTANTIATE_TEST_SUITE_P(Inputs, KeyWaitInputTest,
                         testing::Values(StandardInput::kDevNull, StandardInput::kPipeWithoutWriter,
                                         StandardInput::kClosed));

}  // namespace
