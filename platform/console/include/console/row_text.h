// A row of texts at their columns, copied into one text as a print of the first and, for each
// later one, a tab to its column and a print lay them out from column 1.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/screen_size.h"

namespace console {

// A text and the column a tab takes the cursor to before it is printed.
struct PlacedText {
  std::string_view text;
  int column;
};

class RowText {
 public:
  // `first` from column 1 and each of `rest` from its column, blanks between them.
  RowText(std::string_view first, std::span<const PlacedText> rest);

  // False when a tab would go back or beyond column 80, or the texts would pass column 80:
  // the tabs then do more than lay down blanks, and the row is no single text.
  bool Fits() const { return fits_; }
  std::string_view View() const { return std::string_view(characters_.data(), length_); }

 private:
  // Appends `text` when it fits the rest of the row; false when it does not.
  bool Append(std::string_view text);

  std::array<char, kScreenColumns> characters_;
  std::size_t length_ = 0;
  bool fits_ = false;
};

}  // namespace console
