#include "console/console.h"

#include <utility>

#include "console/console_integer.h"
#include "console/fit_rule.h"

namespace console {

namespace {
constexpr std::string_view kStreamLineEnd = "\r\n";
}  // namespace

Console::Console() = default;

Console::Console(std::unique_ptr<ConsoleOutput> output, bool stream_form)
    : output_(std::move(output)), stream_form_(stream_form) {}

Console::~Console() {
  Flush();
}

void Console::Clear() {
  screen_.Clear();
  Notify({});
}

bool Console::PlaceCursor(int row, int column) {
  const bool placed = screen_.PlaceCursor(row, column);
  Notify({});
  return placed;
}

void Console::Print(std::string_view text) {
  screen_.Print(text);
  if (!stream_form_) return Notify({});
  if (!TextStartsNewLine(text.size(), stream_column_)) {
    stream_column_ += static_cast<int>(text.size());
    return Notify(text);
  }
  stream_scratch_.assign(kStreamLineEnd);
  stream_scratch_.append(text);
  stream_column_ = 1 + static_cast<int>(text.size());
  Notify(stream_scratch_);
}

void Console::EndLine() {
  screen_.EndLine();
  if (!stream_form_) return Notify({});
  stream_column_ = 1;
  Notify(kStreamLineEnd);
}

void Console::TabTo(int column) {
  screen_.TabTo(column);
  if (!stream_form_) return Notify({});
  stream_scratch_.clear();
  if (stream_column_ > column) {
    stream_scratch_.assign(kStreamLineEnd);
    stream_column_ = 1;
  }
  if (stream_column_ < column) {
    stream_scratch_.append(static_cast<std::size_t>(column - stream_column_), ' ');
    stream_column_ = column;
  }
  Notify(stream_scratch_);
}

void Console::PrintInteger(int32_t value) {
  const ConsoleIntegerText text(value);
  Print(text.View());
}

void Console::Flush() {
  if (output_ != nullptr) output_->Flush(screen_);
}

void Console::Notify(std::string_view stream_bytes) {
  if (output_ != nullptr) output_->Update(screen_, stream_bytes);
}

}  // namespace console
