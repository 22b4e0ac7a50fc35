#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/run/board_run.h"
#include "tests/support/required_tool.h"

namespace {

using run_tests::AreaLine;

// Standard output of a shell command.
std::string Capture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// A detached tmux server of our own with one 80x25 pane and no status line.
class Terminal {
 public:
  Terminal() : tmux_("tmux -f /dev/null -L kormak-run-" + std::to_string(getpid()) + " ") {
    Capture(tmux_ + "new-session -d -x 80 -y 25 -s run 'sleep 600'");
    Capture(tmux_ + "set-option -g status off");
  }
  ~Terminal() { Capture(tmux_ + "kill-server 2>/dev/null"); }

  // Runs `command` in the pane; returns once `done_file` exists (or after a generous wait).
  void Start(const std::string& command, const std::filesystem::path& done_file) {
    Capture(tmux_ + "respawn-pane -k -t run '" + command + "'");
    for (int i = 0; i < 200 && !std::filesystem::exists(done_file); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  std::vector<std::string> Rows() { return Lines(Capture(tmux_ + "capture-pane -p -t run")); }
  std::string Cursor() {
    return Capture(tmux_ + "display-message -p -t run '#{cursor_x} #{cursor_y}'");
  }

 private:
  std::string tmux_;
};

std::string DueAreas(int count) {
  std::string description;
  for (int area = 1; area <= count; ++area) {
    description += AreaLine("Area" + std::to_string(area), true);
  }
  return description;
}

TEST(TerminalRunTest, TheTerminalShowsWhatTheScreenModelHolds) {
  KORMAK_REQUIRE_TOOL("tmux");
  setenv("TZ", "UTC", 1);
  tzset();
  const struct {
    std::string name;
    std::string description;
  } cases[] = {
      {"two of five due", AreaLine("Area1", false) + AreaLine("Area2", true) +
                              AreaLine("Area3", false) + AreaLine("Area4", true) +
                              AreaLine("Area5", false)},
      {"seventeen due, scrolled", DueAreas(17)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run_tests::BoardRun model;
    model.LayOut(c.description);
    ASSERT_EQ(model.Run(""), 0);

    Terminal terminal;
    const std::filesystem::path done = model.Dir().path() / "status";
    terminal.Start("cd " + model.Dir().path().string() +
                       " && env -i TZ=UTC " KORMAK_BINARY "; echo $? > status; exec sleep 600",
                   done);
    ASSERT_TRUE(std::filesystem::exists(done)) << "kormak did not end in the terminal";
    EXPECT_EQ(model.Dir().Read("status"), "0\n");
    EXPECT_EQ(terminal.Rows(), model.ShownRows());
    EXPECT_EQ(terminal.Cursor(), std::to_string(model.Screen().CursorColumn() - 1) + " " +
                                     std::to_string(model.Screen().CursorRow() - 1) + "\n");
  }
}

}  // namespace
