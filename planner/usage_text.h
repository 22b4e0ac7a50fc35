// What --help and --version print.
#pragma once

#include <string_view>

namespace planner {

extern const std::string_view kUsageText;
extern const std::string_view kVersionText;

}  // namespace planner
