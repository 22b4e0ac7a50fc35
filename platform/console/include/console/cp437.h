// The glyphs of the PC's code page 437, for showing screen cells on a terminal (in UTF-8) or
// on the Windows console (as code points, all within UTF-16's first plane).
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Every code has a printable glyph: 0x01-0x1F and 0x7F show the PC's symbols rather than acting
// as control codes, and code 0 shows as a blank.
std::string_view Cp437Glyph(uint8_t code);
char32_t Cp437CodePoint(uint8_t code);

}  // namespace console
