// The console's plain stream, written when standard output is redirected: printed text as it
// is, every line end as CR LF, tabs as blanks, and no wrap at column 80.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/fit_rule.h"
#include "console/screen_size.h"

namespace console {

// Where the plain stream's bytes go: standard output, or a recorder in tests.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Writes out every byte held back.
  virtual void Flush() = 0;
  // 0, or the errno of the first write that failed.
  virtual int Error() const = 0;

  // How the plain stream hands over its bytes: copied straight into the room a buffering sink
  // lends, when they fit, so that the stream's many short pieces cost no call each; through
  // Write otherwise, and always for a sink that lends no room.
  void Append(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(room_end_ - room_)) return Write(bytes);
    room_ = std::copy(bytes.begin(), bytes.end(), room_);
  }

 protected:
  // Append copies into [begin, end) from now on, moving `begin` on past what it copied.
  void LendRoom(char* begin, char* end) {
    room_ = begin;
    room_end_ = end;
  }
  // Where Append puts its next byte.
  char* RoomStart() const { return room_; }

 private:
  char* room_ = nullptr;
  char* room_end_ = nullptr;
};

// How printed text goes into the stream: as its bytes (to a file or a pipe, as DOS writes a
// redirected stream), or as code page 437 glyphs (to a terminal, which would act on control
// codes). The line ends the stream itself writes are control codes either way.
enum class StreamText : uint8_t { kBytes, kGlyphs };

class PlainStream {
 public:
  PlainStream(std::unique_ptr<StreamSink> sink, StreamText text);

  // A text that does not fit the rest of the line starts a new one, counting columns from the
  // last line end.
  void Print(std::string_view text);
  void EndLine();
  // Blanks up to the column; from beyond it, a new line first.
  void TabTo(int column);
  // Whether a text of `length` printed now begins a line: at the stream's start or after a
  // line end, or on the new line the print starts.
  bool PrintBeginsLine(std::size_t length) const {
    return column_ == 1 || TextStartsNewLine(length, column_);
  }
  // Ends the line unless the stream stands at the start of one.
  void BeginLine() {
    if (column_ != 1) EndLine();
  }
  void Flush();
  int Error() const { return sink_->Error(); }

 private:
  // A tab's blanks are written from here, a screen row at a time, so that no tab builds a string.
  static constexpr std::array<char, kScreenColumns> kBlanks = [] {
    std::array<char, kScreenColumns> blanks{};
    blanks.fill(' ');
    return blanks;
  }();

  // A line end, whether the fit rule or the caller asks for it.
  static constexpr std::string_view kLineEnd = "\r\n";

  // TabTo for what its inline form leaves: a tab back, or beyond a row's width of blanks.
  void TabByRules(int column);
  // Kept apart from Print, which then saves no registers for it when it writes bytes.
  void AppendGlyphs(std::string_view text);

  std::unique_ptr<StreamSink> sink_;
  StreamText text_;
  int column_ = 1;  // counted from the stream's last line end
  // Reused for a text's glyphs, so printing does not allocate once it has grown.
  std::string scratch_;
};

// Defined here, as the report makes them for every area: bytes, line ends and a tab of at most
// a row's width go straight into the sink's room.

inline void PlainStream::Print(std::string_view text) {
  if (TextStartsNewLine(text.size(), column_)) EndLine();
  column_ += static_cast<int>(text.size());
  if (text_ != StreamText::kBytes) return AppendGlyphs(text);
  sink_->Append(text);
}

inline void PlainStream::EndLine() {
  column_ = 1;
  sink_->Append(kLineEnd);
}

inline void PlainStream::TabTo(int column) {
  if (column <= column_ || column - column_ > kScreenColumns) return TabByRules(column);
  sink_->Append(std::string_view(kBlanks.data(), static_cast<std::size_t>(column - column_)));
  column_ = column;
}

}  // namespace console
