// The console the run talks to, in the form its output takes: the plain stream when standard
// output is redirected, the screen model painted on the terminal otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "console/plain_stream.h"
#include "console/row_text.h"
#include "console/screen_model.h"
#include "console/screen_view.h"

namespace console {

class Console {
 public:
  // A console whose output is only the model (tests read it through Screen()).
  Console();
  // The stream form: every operation's stream bytes go to `stream`. Nothing shows a screen
  // then, so no model is kept: Screen() stays as it was made.
  explicit Console(std::unique_ptr<StreamSink> stream, StreamText text = StreamText::kBytes);
  // The screen form: the model is painted on the terminal (or the Windows console).
  explicit Console(std::unique_ptr<ScreenView> view);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Clear();
  // Fails (returns false, nothing changes) outside rows 1-25, columns 1-80.
  bool PlaceCursor(int row, int column);
  void Print(std::string_view text);
  void EndLine();
  void TabTo(int column);
  // Print(first), then for each of `rest` TabTo(its column) and Print(its text): where the
  // first text begins a line and the row fits, the whole row is one copy into each output.
  void PrintAtColumns(std::string_view first, std::span<const PlacedText> rest);
  // A blank (or "-"), the digits and a blank, printed as one text.
  void PrintInteger(int32_t value);
  // Writes out every buffered byte; the terminal's cursor stands where the model's does.
  void Flush();

  // 0, or the errno of the first write to the output that failed (its bytes were dropped).
  int OutputError() const;

  const ScreenModel& Screen() const { return screen_; }

 private:
  // Lets the terminal show the model as it now stands.
  void Refresh();

  ScreenModel screen_;
  // One form at most: a console with a stream keeps no model and has no view, so an
  // operation the stream took has nothing else to do.
  std::unique_ptr<PlainStream> stream_;
  std::unique_ptr<ScreenView> view_;
};

// Defined here, as the report makes them for every area: a call goes straight on to the
// stream or the model.
inline bool Console::PlaceCursor(int row, int column) {
  // The stream has no cursor to place: only whether the cell lies on the screen counts.
  if (stream_ != nullptr) return ScreenModel::OnScreen(row, column);
  const bool placed = screen_.PlaceCursor(row, column);
  Refresh();
  return placed;
}

inline void Console::Print(std::string_view text) {
  if (stream_ != nullptr) return stream_->Print(text);
  screen_.Print(text);
  Refresh();
}

inline void Console::TabTo(int column) {
  if (stream_ != nullptr) return stream_->TabTo(column);
  screen_.TabTo(column);
  Refresh();
}

inline void Console::Refresh() {
  if (view_ != nullptr) view_->Refresh(screen_);
}

// The console for this process: the screen form on a terminal of at least 80x25 that can
// place its cursor (TERM is not "dumb"); the stream form otherwise, in glyphs on any other
// terminal (smaller, dumb, or of a size that reads as 0x0) and as bytes to a file or a pipe.
// Ignores SIGPIPE for the whole process, so that output whose reader has gone is dropped
// instead of ending the run.
std::unique_ptr<Console> MakeProcessConsole();

}  // namespace console
