// A whole run in process for tests: a board laid out in a temporary directory, the real Linux
// DOS services over it, a console that is only the screen model, and a keyboard that no one
// presses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "dos/host_dos.h"
#include "tests/support/faulty_dos.h"
#include "tests/support/temp_dir.h"
#include "tools/board_layout.h"

namespace run_tests {

class UnpressedKeyboard : public console::Keyboard {
 public:
  explicit UnpressedKeyboard(bool interactive) : interactive_(interactive) {}
  bool Interactive() const override { return interactive_; }
  void WaitForKey() override { ++waits; }

  int waits = 0;

 private:
  bool interactive_;
};

class BoardRun {
 public:
  // With more than one lookup in flight, the run's searches are hinted and looked up ahead.
  explicit BoardRun(bool interactive = false, dos::LookaheadWidth lookahead = {});

  const testing_support::TempDir& Dir() const { return dir_; }
  // Lays the board of `description` out in the directory (see tools/board_layout.h).
  void LayOut(std::string_view description, const tools::BoardOptions& options = {});
  // Runs once with `command_tail`; returns the exit status.
  int Run(std::string_view command_tail);

  std::string Batch() const { return dir_.Read("kormakx.bat"); }
  const console::ScreenModel& Screen() const { return console_.Screen(); }
  std::vector<std::string> ShownRows() const;
  testing_support::FaultyDos& Dos() { return dos_; }
  const dos::HostDos& Host() const { return host_dos_; }
  UnpressedKeyboard& Keyboard() { return keyboard_; }
  // The files the last run named as failed, each as "name: reason".
  const std::vector<std::string>& FailedFiles() const { return failed_files_; }

 private:
  testing_support::TempDir dir_;
  dos::HostDos host_dos_;
  testing_support::FaultyDos dos_;
  console::Console console_;
  UnpressedKeyboard keyboard_;
  std::vector<std::string> failed_files_;
};

// Rows of a screen model as shown: cells never written show as blanks, trailing blanks dropped.
std::vector<std::string> ShownRows(const console::ScreenModel& screen);
// The model's rows as a terminal shows them: every cell as its glyph, trailing blanks dropped.
std::vector<std::string> GlyphRows(const console::ScreenModel& screen);

// One description line for an area whose list file is newer than its index (due) or older;
// `name` (one word) also names its files.
std::string AreaLine(const std::string& name, bool due);
// The area row the table shows for such an area.
std::string ShownAreaRow(const std::string& name, bool due);

}  // namespace run_tests
