// The report of a failure that no error handling catches: message, line, module and address,
// then a key wait when someone sits at the keyboard.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/keyboard.h"

namespace planner {

// The module named in the report, blank-filled to eight characters.
constexpr std::string_view kReportedModule = "KORMAK  ";
// The code location the report names: fixed, since no code address of a Linux process means
// anything to a DOS user.
constexpr std::string_view kReportedAddress = "0000:0000";

void ReportUntrappedFailure(console::Console& console, console::Keyboard& keyboard,
                            std::string_view message);

}  // namespace planner
