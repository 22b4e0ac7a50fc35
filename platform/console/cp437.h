// The glyphs of the PC's code page 437, in UTF-8, for showing screen cells on a terminal.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Every code has a printable glyph: 0x01-0x1F and 0x7F show the PC's symbols rather than acting
// as control codes, and code 0 shows as a blank.
std::string_view Cp437Glyph(uint8_t code);

}  // namespace console
