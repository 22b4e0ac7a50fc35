#include "console/plain_stream.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"

namespace console {

PlainStream::PlainStream(std::unique_ptr<StreamSink> sink, StreamText text)
    : sink_(std::move(sink)), text_(text) {}

void PlainStream::AppendGlyphs(std::string_view text) {
  scratch_.clear();
  for (const char code : text) scratch_.append(Cp437Glyph(static_cast<uint8_t>(code)));
  sink_->Append(scratch_);
}

void PlainStream::TabByRules(int column) {
  if (column_ > column) EndLine();
  if (column_ >= column) return;
  for (int count = column - column_; count > 0; count -= kScreenColumns) {
    sink_->Append(std::string_view(kBlanks.data(), std::min<std::size_t>(count, kBlanks.size())));
  }
  column_ = column;
}

void PlainStream::Flush() {
  sink_->Flush();
}

}  // namespace console
