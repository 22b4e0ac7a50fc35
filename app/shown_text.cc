#include "shown_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace app {
namespace {

constexpr uint8_t kFirstHighByte = 0x80;

bool IsPrintable(uint8_t byte) {
  return byte >= ' ' && byte <= '~';
}

bool IsOctalDigit(char c) {
  return c >= '0' && c <= '7';
}

// Whether the backslash at `at` would read as the start of an escape.
bool LooksLikeEscape(std::string_view bytes, size_t at) {
  return at + 3 < bytes.size() && IsOctalDigit(bytes[at + 1]) && IsOctalDigit(bytes[at + 2]) &&
         IsOctalDigit(bytes[at + 3]);
}

void AppendOctal(std::string& shown, uint8_t byte) {
  shown += '\\';
  shown += static_cast<char>('0' + (byte >> 6));
  shown += static_cast<char>('0' + ((byte >> 3) & 7));
  shown += static_cast<char>('0' + (byte & 7));
}

enum class HighBytes : uint8_t { kGlyphs, kEscaped };

std::string Shown(std::string_view bytes, HighBytes high) {
  std::string shown;
  shown.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (byte == '\\' && LooksLikeEscape(bytes, at)) {
      AppendOctal(shown, byte);
    } else if (IsPrintable(byte)) {
      shown += static_cast<char>(byte);
    } else if (byte >= kFirstHighByte && high == HighBytes::kGlyphs) {
      shown += console::Cp437Glyph(byte);
    } else {
      AppendOctal(shown, byte);
    }
  }
  return shown;
}

}  // namespace

std::string ShownAreaText(std::string_view bytes) {
  return Shown(bytes, HighBytes::kGlyphs);
}

std::string ShownHostPath(std::string_view bytes) {
  return Shown(bytes, HighBytes::kEscaped);
}

}  // namespace app
