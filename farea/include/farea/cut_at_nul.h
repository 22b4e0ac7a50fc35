// The text of a fixed-width field: what comes before its first zero byte.
#pragma once

#include <string_view>

namespace farea {

// The characters before the first zero byte of `text`; all of it when it holds none. Inline,
// as it is asked of three fields of every record.
inline std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace farea
