#include "console/row_text.h"

#include <algorithm>

namespace console {

RowText::RowText(std::string_view first, std::span<const PlacedText> rest) {
  characters_.fill(' ');
  if (!Append(first)) return;
  for (const PlacedText& placed : rest) {
    // The column the cursor stands in: a tab to it does nothing, a tab back ends the line.
    const auto at = static_cast<int>(length_) + 1;
    if (placed.column < at || placed.column > kScreenColumns) return;
    length_ = static_cast<std::size_t>(placed.column - 1);
    if (!Append(placed.text)) return;
  }
  fits_ = true;
}

bool RowText::Append(std::string_view text) {
  if (text.size() > characters_.size() - length_) return false;
  std::copy(text.begin(), text.end(), characters_.begin() + static_cast<std::ptrdiff_t>(length_));
  length_ += text.size();
  return true;
}

}  // namespace console
