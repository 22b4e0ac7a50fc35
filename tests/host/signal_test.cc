// Signals on a real terminal (tmux), the program started from dash, which gives the terminal
// back to no one: every end by a signal leaves the terminal's mode as it was and the cursor
// below the report; a stop gives the terminal back and a continue takes it again; a resize
// gets the whole screen repainted.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/run/board_run.h"
#include "tests/support/required_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testing_support::ShellQuote;
using testing_support::TmuxSession;
using testing_support::WaitUntil;

constexpr std::string_view kKeyPrompt = "Hit any key to return to system";

// As `stty -g` writes it to a file: with its line end.
std::string TerminalMode(const std::string& tty) {
  return testing_support::CommandOutput("stty -g -F " + ShellQuote(tty));
}

// The process's state letter from /proc: 'T' when stopped.
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// The shell command that starts kormak from dash, in the current directory, with its process id
// written to the file "pid".
std::string KormakFromDash() {
  return "dash -c " +
         ShellQuote("echo $$ > pid; exec env -i TZ=UTC TERM=xterm " + ShellQuote(KORMAK_BINARY));
}

// kormak in a tmux pane, started from dash, waiting for a key after the untrapped failure (a
// directory named kormakx.bat); the terminal's mode is saved before and after it.
class KeyWaitInTerminal {
 public:
  KeyWaitInTerminal() : tmux_(80, 25) {
    dir_.MakeDir("kormakx.bat");
    tmux_.Start("cd " + ShellQuote(dir_.path().string()) + " && stty -g > before && " +
                KormakFromDash() +
                "; echo $? > status; stty -g > mode; mv mode after; exec sleep 600");
  }

  // Waits until the prompt is shown and the wait holds the terminal.
  bool WaitForPrompt() {
    return WaitUntil([&] {
      for (const std::string& row : tmux_.Capture()) {
        if (row.find(kKeyPrompt) != std::string::npos) return dir_.Exists("pid");
      }
      return false;
    });
  }
  int Pid() const { return std::stoi(dir_.Read("pid")); }
  bool Ended() {
    return WaitUntil([&] { return dir_.Exists("after"); });
  }
  std::string Status() const { return dir_.Read("status"); }
  std::string ModeBefore() const { return dir_.Read("before"); }
  std::string ModeAfter() const { return dir_.Read("after"); }
  int PromptRow() {
    const std::vector<std::string> rows = tmux_.Capture();
    for (size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].find(kKeyPrompt) != std::string::npos) return static_cast<int>(row) + 1;
    }
    return 0;
  }
  TmuxSession& Tmux() { return tmux_; }
  const testing_support::TempDir& Dir() const { return dir_; }

 private:
  testing_support::TempDir dir_;
  TmuxSession tmux_;
};

TEST(SignalTest, EachEndingSignalDuringTheKeyWaitRestoresTheTerminalAndEndsByIt) {
  KORMAK_REQUIRE_TOOL("tmux");
  KORMAK_REQUIRE_TOOL("dash");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    KeyWaitInTerminal run;
    ASSERT_TRUE(run.WaitForPrompt()) << "the key wait never came";
    const int prompt_row = run.PromptRow();
    ASSERT_EQ(kill(run.Pid(), signal_number), 0);
    ASSERT_TRUE(run.Ended()) << "kormak did not end";
    EXPECT_EQ(run.Status(), std::to_string(128 + signal_number) + "\n");
    EXPECT_EQ(run.ModeAfter(), run.ModeBefore());
    // The shell may print the signal's name on the line the cursor was left on.
    const auto [cursor_row, cursor_column] = run.Tmux().Cursor();
    EXPECT_GT(cursor_row, prompt_row) << "the cursor is not below the report";
    EXPECT_EQ(cursor_column, 1);
    EXPECT_EQ(run.PromptRow(), prompt_row) << "the report was overwritten";
  }
}

// A stop by SIGTSTP and a `fg` in an interactive dash, as a user at the shell does them.
TEST(SignalTest, AStopGivesTheTerminalBackAndFgTakesItAgainAndRepaints) {
  KORMAK_REQUIRE_TOOL("tmux");
  KORMAK_REQUIRE_TOOL("dash");
  testing_support::TempDir dir;
  dir.MakeDir("kormakx.bat");
  TmuxSession tmux(80, 25);
  tmux.Start("cd " + ShellQuote(dir.path().string()) + " && exec env -i PS1='$ ' dash -i");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Capture().at(0) == "$"; })) << "no shell prompt";
  // One job in a subshell, so that the lines after kormak wait for it even while it is stopped.
  const std::string job = "(stty -g > before; " + KormakFromDash() +
                          "; echo $? > status; stty -g > mode; mv mode after)";
  tmux.SendKeys("-l " + ShellQuote(job));
  tmux.SendKeys("Enter");
  std::vector<std::string> waiting_screen;
  ASSERT_TRUE(WaitUntil([&] {
    waiting_screen = tmux.Capture();
    return dir.Exists("pid") && waiting_screen.at(3) == kKeyPrompt;
  })) << "the key wait never came";
  const int pid = std::stoi(dir.Read("pid"));
  const std::string tty = tmux.PaneTty();
  const std::string waiting_mode = TerminalMode(tty);
  ASSERT_NE(waiting_mode, dir.Read("before")) << "the wait did not take the terminal";

  // As the terminal's suspend key would: the whole job is stopped.
  ASSERT_EQ(kill(-getpgid(pid), SIGTSTP), 0);
  ASSERT_TRUE(WaitUntil([&] { return ProcessState(pid) == 'T'; })) << "it did not stop";
  EXPECT_EQ(TerminalMode(tty), dir.Read("before"));
  // The shell's own output while the job is stopped, and a clear screen on top of it.
  testing_support::CommandOutput("printf '\\033[2J' > " + ShellQuote(tty));
  ASSERT_TRUE(WaitUntil([&] { return tmux.Capture().at(3).empty(); }));

  tmux.SendKeys("-l fg");
  tmux.SendKeys("Enter");
  EXPECT_TRUE(WaitUntil([&] { return TerminalMode(tty) == waiting_mode; }))
      << "the wait did not take the terminal again";
  std::vector<std::string> shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown = tmux.Capture();
    return std::equal(waiting_screen.begin(), waiting_screen.begin() + 4, shown.begin());
  })) << "the screen was not repainted";

  tmux.SendKeys("x");
  ASSERT_TRUE(WaitUntil([&] { return dir.Exists("after"); })) << "the key did not end the wait";
  EXPECT_EQ(dir.Read("status"), "255\n");
  EXPECT_EQ(dir.Read("after"), dir.Read("before"));
}

TEST(SignalTest, AResizeDuringTheRunRepaintsTheWholeScreen) {
  KORMAK_REQUIRE_TOOL("tmux");
  KORMAK_REQUIRE_TOOL("dash");
  run_tests::BoardRun model(true);
  model.Dir().MakeDir("kormakx.bat");
  ASSERT_EQ(model.Run(""), 255);
  std::vector<std::string> expected = run_tests::GlyphRows(model.Screen());

  KeyWaitInTerminal run;
  ASSERT_TRUE(run.WaitForPrompt()) << "the key wait never came";
  run.Tmux().Resize(50, 12);
  ASSERT_TRUE(WaitUntil([&] { return run.Tmux().Capture().size() == 12; }));
  run.Tmux().Resize(80, 25);
  std::vector<std::string> shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown = run.Tmux().Capture();
    return shown == expected;
  }));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(run.Tmux().Cursor(),
            std::make_pair(run.PromptRow(), static_cast<int>(kKeyPrompt.size()) + 1));
  run.Tmux().SendKeys("x");
  ASSERT_TRUE(run.Ended());
  EXPECT_EQ(run.ModeAfter(), run.ModeBefore());
}

}  // namespace
