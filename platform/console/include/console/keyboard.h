// The one key press the untrapped-failure report waits for.
#pragma once

#include <functional>
#include <utility>

namespace console {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when neither standard input nor standard output is redirected.
  virtual bool Interactive() const = 0;
  // Empties the input buffer, waits for one key without echo, empties it again.
  virtual void WaitForKey() = 0;
};

// The keyboard of this process (the terminal on standard input). The terminal's mode is
// restored however the wait ends; end of input ends the wait. Flush the console before
// waiting, so that the screen and its cursor are up to date while the program waits.
class TerminalKeyboard : public Keyboard {
 public:
  // `interrupted` runs whenever a signal interrupts the wait (the console's flush, so that a
  // requested repaint is done while the program waits).
  explicit TerminalKeyboard(std::function<void()> interrupted = {})
      : interrupted_(std::move(interrupted)) {}
  bool Interactive() const override;
  void WaitForKey() override;

 private:
  std::function<void()> interrupted_;
};

}  // namespace console
