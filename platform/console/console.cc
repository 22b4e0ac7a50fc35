#include "console/console.h"

#include <utility>

#include "console/console_integer.h"

namespace console {
namespace {

// The row on `out` (the screen model or the plain stream), as its pieces would lay it out.
template <typename Output>
void PrintRow(Output& out, const RowText& row, std::string_view first,
              std::span<const PlacedText> rest) {
  if (row.Fits() && out.PrintBeginsLine(first.size())) {
    out.BeginLine();
    out.Print(row.View());
    return;
  }
  out.Print(first);
  for (const PlacedText& placed : rest) {
    out.TabTo(placed.column);
    out.Print(placed.text);
  }
}

}  // namespace

Console::Console() = default;

Console::Console(std::unique_ptr<StreamSink> stream, StreamText text)
    : stream_(std::make_unique<PlainStream>(std::move(stream), text)) {}

Console::Console(std::unique_ptr<ScreenView> view) : view_(std::move(view)) {}

Console::~Console() {
  Flush();
}

void Console::Clear() {
  // The stream is not cleared: what it holds has been written.
  if (stream_ != nullptr) return;
  screen_.Clear();
  Refresh();
}

void Console::EndLine() {
  if (stream_ != nullptr) return stream_->EndLine();
  screen_.EndLine();
  Refresh();
}

void Console::PrintAtColumns(std::string_view first, std::span<const PlacedText> rest) {
  const RowText row(first, rest);
  if (stream_ != nullptr) return PrintRow(*stream_, row, first, rest);
  PrintRow(screen_, row, first, rest);
  Refresh();
}

void Console::PrintInteger(int32_t value) {
  const ConsoleIntegerText text(value);
  Print(text.View());
}

void Console::Flush() {
  if (stream_ != nullptr) stream_->Flush();
  if (view_ != nullptr) view_->Flush(screen_);
}

int Console::OutputError() const {
  if (stream_ != nullptr) return stream_->Error();
  if (view_ != nullptr) return view_->Error();
  return 0;
}

}  // namespace console
