// The key wait on a real terminal: it waits until a key comes, it empties the input before and
// after, and it leaves the terminal's mode as it found it; interactive only on a terminal.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/console/probe_command.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using console_testing::ProbeCommand;
using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::WaitUntil;

std::string TerminalMode(const std::string& tty, const std::string& format) {
  return testing_support::CommandOutput("stty " + format + " -F " + ShellQuote(tty));
}

TEST(KeyWaitTerminalTest, WaitsForKeyWithoutEchoAndRestoresMode) {
  KORMAK_REQUIRE_TOOL("tmux");
  testing_support::TempDir dir;
  TmuxSession tmux(80, 25);
  tmux.Start(ProbeCommand("key", dir.path().string()));
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("ready"); })) << "the probe never got ready";
  const std::string tty = tmux.PaneTty();
  const std::string mode_before = TerminalMode(tty, "-g");

  // Typed before the wait (and echoed by the terminal as usual): the wait must drop it.
  tmux.SendKeys("typed-ahead");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Capture().at(0) == "typed-ahead"; }));
  dir.Write("go", "");
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("waiting"); }));
  ASSERT_TRUE(WaitUntil([&] {
    const std::string mode = TerminalMode(tty, "-a");
    return mode.find("-icanon") != std::string::npos && mode.find("-echo ") != std::string::npos;
  })) << "single-key mode without echo during the wait";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(dir.Exists("done")) << "the wait ended without a key";

  // An arrow key sends several bytes; the wait takes the key and leaves none of them behind.
  tmux.SendKeys("Up");
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("done"); })) << "the key did not end the wait";
  EXPECT_EQ(dir.Read("done"), "0") << "input bytes left after the wait";
  EXPECT_EQ(TerminalMode(tty, "-g"), mode_before);
  EXPECT_EQ(tmux.Capture().at(0), "typed-ahead") << "nothing echoed during the wait";
  dir.Write("exit", "");
}

struct RedirectCase {
  const char* name;
  const char* redirection;
  const char* reported;
  // Output redirected to a file gets the plain stream, even with a terminal present.
  const char* output_file = nullptr;
};

class InteractiveTest : public testing::TestWithParam<RedirectCase> {};

TEST_P(InteractiveTest, OnlyWhenInputAndOutputAreTerminal) {
  KORMAK_REQUIRE_TOOL("tmux");
  testing_support::TempDir dir;
  TmuxSession tmux(80, 25);
  std::string redirection = GetParam().redirection;
  if (redirection == ">") redirection += ShellQuote((dir.path() / "out").string());
  tmux.Start(ProbeCommand("stream", dir.path().string()) + " " + redirection);
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("ready"); })) << "the probe never got ready";
  EXPECT_EQ(dir.Read("ready"), GetParam().reported);
  if (GetParam().output_file != nullptr) {
    EXPECT_EQ(dir.Read("out"), GetParam().output_file);
  }
  tmux.SendKeys("Enter");
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, InteractiveTest,
    testing::Values(RedirectCase{"Terminal", "", "interactive"},
                    RedirectCase{"InputRedirected", "</dev/null", "redirected"},
                    RedirectCase{"OutputRedirected", ">", "redirected", "ALPHA\r\nBETA"}),
    [](const testing::TestParamInfo<RedirectCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
