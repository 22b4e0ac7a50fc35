#include "console/plain_stream.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/cp437.h"
#include "console/fit_rule.h"
#include "console/screen_model.h"

namespace console {

namespace {
constexpr std::string_view kStreamLineEnd = "\r\n";

// A tab's blanks are written from here, a screen row at a time, so that no tab builds a string.
constexpr std::array<char, kScreenColumns> kBlanks = [] {
  std::array<char, kScreenColumns> blanks{};
  blanks.fill(' ');
  return blanks;
}();
}  // namespace

PlainStream::PlainStream(std::unique_ptr<StreamSink> sink, StreamText text)
    : sink_(std::move(sink)), text_(text) {}

void PlainStream::Print(std::string_view text) {
  if (TextStartsNewLine(text.size(), column_)) EndLine();
  column_ += static_cast<int>(text.size());
  if (text_ == StreamText::kBytes) return sink_->Append(text);
  AppendGlyphs(text);
}

void PlainStream::AppendGlyphs(std::string_view text) {
  scratch_.clear();
  for (const char code : text) scratch_.append(Cp437Glyph(static_cast<uint8_t>(code)));
  sink_->Append(scratch_);
}

void PlainStream::EndLine() {
  column_ = 1;
  sink_->Append(kStreamLineEnd);
}

void PlainStream::TabTo(int column) {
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
