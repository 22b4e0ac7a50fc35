// The report of a failure that no error handling catches: message, line, module and address,
// then a key wait when someone sits at the keyboard.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace planner {

// The status a run ends with after an untrapped failure.
constexpr int kUntrappedFailureStatus = 255;
// The module named in the report, blank-filled to eight characters.
constexpr std::string_view kReportedModule = "KORMAK  ";
// The code location the report names: fixed, since no code address of a Linux process means
// anything to a DOS user.
constexpr std::string_view kReportedAddress = "0000:0000";

void ReportUntrappedFailure(platform::Console& console, platform::Keyboard& keyboard,
                            std::string_view message);

}  // namespace planner
