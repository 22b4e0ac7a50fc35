// The console the run talks to: the screen model, plus the output it goes to (the plain
// stream when standard output is redirected, the painted terminal otherwise).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace console {

// Where the console's output goes besides the screen model.
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // Called after every console operation, with the model as it now stands and, for the
  // stream form, the bytes that operation put into the stream.
  virtual void Update(const ScreenModel& screen, std::string_view stream_bytes) = 0;
  // Writes out everything held back; the terminal's cursor goes to the model's cursor.
  virtual void Flush(const ScreenModel& screen) = 0;
};

class Console {
 public:
  // A console whose output is only the model (tests read it through Screen()).
  Console();
  // `stream_form`: keep the plain stream's column and send its bytes to `output`.
  Console(std::unique_ptr<ConsoleOutput> output, bool stream_form);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Clear();
  // Fails (returns false, nothing changes) outside rows 1-25, columns 1-80.
  bool PlaceCursor(int row, int column);
  void Print(std::string_view text);
  void EndLine();
  void TabTo(int column);
  void PrintInteger(int32_t value);
  // Writes out every buffered byte; the terminal's cursor stands where the model's does.
  void Flush();

  const ScreenModel& Screen() const { return screen_; }

 private:
  // Hands the operation's outcome to the output, if there is one.
  void Notify(std::string_view stream_bytes);

  ScreenModel screen_;
  std::unique_ptr<ConsoleOutput> output_;
  bool stream_form_ = false;
  int stream_column_ = 1;  // counted from the stream's last line end
  // Reused for the bytes of one operation, so printing does not allocate once it has grown.
  std::string stream_scratch_;
};

// The console for this process: the stream form when standard output is not a terminal of
// at least 80x25, the terminal form otherwise. Ignores SIGPIPE for the whole process, so that
// output whose reader has gone is dropped instead of ending the run.
std::unique_ptr<Console> MakeProcessConsole();

}  // namespace console
