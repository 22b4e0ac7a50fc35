// What --help and --version print.
#pragma once

#include <string_view>

namespace app {

extern const std::string_view kUsageText;
extern const std::string_view kVersionText;

}  // namespace app
