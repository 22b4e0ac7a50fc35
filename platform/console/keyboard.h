// The one key press the untrapped-failure report waits for.
#pragma once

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
  bool Interactive() const override;
  void WaitForKey() override;
};

}  // namespace console
