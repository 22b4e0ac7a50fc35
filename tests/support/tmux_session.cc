#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {
std::atomic<int> session_count{0};
constexpr char kSessionName[] = "probe";
}  // namespace

TmuxSession::TmuxSession(int width, int height)
    : socket_("kormak-test-" + std::to_string(getpid()) + "-" + std::to_string(session_count++)) {
  Tmux("new-session -d -s " + std::string(kSessionName) + " -x " + std::to_string(width) + " -y " +
       std::to_string(height) + " 'sleep 600'");
  Tmux("set -g status off");
  // Asked now, while the server surely runs: it ends by itself once the pane's program ends.
  socket_path_ = Tmux("display -p '#{socket_path}'");
}

TmuxSession::~TmuxSession() {
  Tmux("kill-server");
  if (!socket_path_.empty()) unlink(socket_path_.c_str());
}

void TmuxSession::Start(const std::string& shell_command) {
  Tmux("respawn-pane -k -t " + std::string(kSessionName) + " " +
       ShellQuote("sh -c " + ShellQuote(shell_command)));
}

std::vector<std::string> TmuxSession::Capture() const {
  // One line per row; the last row's line end was dropped with the output's.
  const std::string text = Tmux("capture-pane -p -t " + std::string(kSessionName));
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    rows.push_back(TrimRight(text.substr(start, end - start)));
    if (end == std::string::npos) return rows;
    start = end + 1;
  }
}

std::pair<int, int> TmuxSession::Cursor() const {
  std::istringstream text(
      Tmux("display -p -t " + std::string(kSessionName) + " '#{cursor_x} #{cursor_y}'"));
  int x = -1;
  int y = -1;
  text >> x >> y;
  return {y + 1, x + 1};
}

std::string TmuxSession::PaneTty() const {
  return Tmux("display -p -t " + std::string(kSessionName) + " '#{pane_tty}'");
}

std::string TmuxSession::PaneTitle() const {
  return Tmux("display -p -t " + std::string(kSessionName) + " '#{pane_title}'");
}

void TmuxSession::CopyOutputTo(const std::string& file) const {
  Tmux("pipe-pane -o -t " + std::string(kSessionName) + " " +
       ShellQuote("cat >> " + ShellQuote(file)));
}

void TmuxSession::Resize(int width, int height) const {
  Tmux("resize-window -t " + std::string(kSessionName) + " -x " + std::to_string(width) + " -y " +
       std::to_string(height));
}

void TmuxSession::SendKeys(const std::string& keys) const {
  Tmux("send-keys -t " + std::string(kSessionName) + " " + keys);
}

std::string TmuxSession::Tmux(const std::string& arguments) const {
  std::string output = CommandOutput("tmux -L " + socket_ + " -f /dev/null " + arguments);
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  pclose(pipe);
  return output;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace testing_support
