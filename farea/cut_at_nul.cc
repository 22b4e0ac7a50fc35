#include "farea/cut_at_nul.h"

namespace farea {

std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace farea
