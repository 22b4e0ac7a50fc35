// When a printed text starts a new line first: shared by the screen and the plain stream.
#pragma once

#include <cstddef>

#include "console/screen_size.h"

namespace console {

// A text longer than the rest of the line (81 minus the column) starts a new line unless the
// column is already 1; an empty text always fits. The column may lie beyond 80 in the stream.
inline bool TextStartsNewLine(std::size_t length, int column) {
  const long long room = static_cast<long long>(kScreenColumns) + 1 - column;
  // Most texts fit: the room is compared first.
  return static_cast<long long>(length) > room && length != 0 && column != 1;
}

}  // namespace console
