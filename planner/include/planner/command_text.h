// The command text: the command tail in capitals, and the "/A" switch taken out of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace planner {

// The tail without its leading blanks, a to z in capitals, up to the carriage return or zero
// byte that ends it; trailing blanks stay.
std::string CommandTextFromTail(std::string_view tail);
// 1 when `command_text` holds the switch, the first "/A" that is not followed by a character
// that continues a DOS name (so "/ALICE" in a host path is no switch, "/A/A" and "X /A" hold
// one); it is then overwritten by two blanks. Else 0.
int16_t TakeConvertSwitch(std::string& command_text);

}  // namespace planner
