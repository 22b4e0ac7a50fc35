// A detached tmux server with one pane of a given size, on a socket of its own, for tests that
// need a real terminal; the server is killed when the session object goes.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class TmuxSession {
 public:
  // The pane runs nothing until Start; the status line is off, so the pane has the full size.
  TmuxSession(int width, int height);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs `shell_command` (given to sh -c) in the pane in place of what ran there.
  void Start(const std::string& shell_command);
  // The pane's rows as text, trailing blanks dropped.
  std::vector<std::string> Capture() const;
  // The cursor as a 1-based row and column.
  std::pair<int, int> Cursor() const;
  std::string PaneTty() const;
  // The pane's title, which an escape sequence in the program's output could change.
  std::string PaneTitle() const;
  // From now on every byte the pane's program writes is appended to `file` as well.
  void CopyOutputTo(const std::string& file) const;
  void Resize(int width, int height) const;
  void SendKeys(const std::string& keys) const;

 private:
  // Output of the tmux command line `arguments`, with the trailing line end dropped.
  std::string Tmux(const std::string& arguments) const;

  std::string socket_;
  // tmux leaves its socket file behind; a test run would leave many.
  std::string socket_path_;
};

// What a sh command line writes to standard output and standard error.
std::string CommandOutput(const std::string& command);
// Quotes a text for sh.
std::string ShellQuote(const std::string& text);
// Drops trailing blanks.
std::string TrimRight(std::string text);
// Polls `ready` until it holds or `limit` passes; true when it held.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace testing_support
