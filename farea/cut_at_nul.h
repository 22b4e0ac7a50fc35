// The text of a fixed-width field: what comes before its first zero byte.
#pragma once

#include <string_view>

namespace farea {

// The characters before the first zero byte of `text`; all of it when it holds none.
std::string_view CutAtNul(std::string_view text);

}  // namespace farea
