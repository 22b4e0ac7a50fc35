#include "console/plain_stream.h"

#include <utility>

#include "console/cp437.h"
#include "console/fit_rule.h"

namespace console {

namespace {
constexpr std::string_view kStreamLineEnd = "\r\n";
}  // namespace

PlainStream::PlainStream(std::unique_ptr<StreamSink> sink, StreamText text)
    : sink_(std::move(sink)), text_(text) {}

void PlainStream::Print(std::string_view text) {
  if (TextStartsNewLine(text.size(), column_)) EndLine();
  column_ += static_cast<int>(text.size());
  if (text_ == StreamText::kBytes) return sink_->Write(text);
  scratch_.clear();
  for (const char code : text) scratch_.append(Cp437Glyph(static_cast<uint8_t>(code)));
  sink_->Write(scratch_);
}

void PlainStream::EndLine() {
  column_ = 1;
  sink_->Write(kStreamLineEnd);
}

void PlainStream::TabTo(int column) {
  if (column_ > column) EndLine();
  if (column_ >= column) return;
  scratch_.assign(static_cast<std::size_t>(column - column_), ' ');
  column_ = column;
  sink_->Write(scratch_);
}

void PlainStream::Flush() {
  sink_->Flush();
}

}  // namespace console
