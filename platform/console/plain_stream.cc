#include "console/plain_stream.h"

#include <utility>

#include "console/fit_rule.h"

namespace console {

namespace {
constexpr std::string_view kStreamLineEnd = "\r\n";
}  // namespace

PlainStream::PlainStream(std::unique_ptr<StreamSink> sink) : sink_(std::move(sink)) {}

void PlainStream::Print(std::string_view text) {
  if (TextStartsNewLine(text.size(), column_)) EndLine();
  column_ += static_cast<int>(text.size());
  sink_->Write(text);
}

void PlainStream::EndLine() {
  column_ = 1;
  sink_->Write(kStreamLineEnd);
}

void PlainStream::TabTo(int column) {
  if (column_ > column) EndLine();
  if (column_ >= column) return;
  blanks_.assign(static_cast<std::size_t>(column - column_), ' ');
  column_ = column;
  sink_->Write(blanks_);
}

void PlainStream::Flush() {
  sink_->Flush();
}

}  // namespace console
