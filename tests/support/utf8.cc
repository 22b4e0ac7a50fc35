#include "tests/support/utf8.h"

#include <cstdint>

namespace testing_support {

std::optional<char32_t> NextCodePoint(std::string_view bytes, std::size_t& at) {
  if (at >= bytes.size()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(bytes[at]);
  std::size_t length = 1;
  char32_t value = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    return std::nullopt;
  }
  if (at + length > bytes.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(bytes[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  at += length;
  return value;
}

std::optional<char32_t> OnlyCodePoint(std::string_view bytes) {
  std::size_t at = 0;
  const std::optional<char32_t> code_point = NextCodePoint(bytes, at);
  if (at != bytes.size()) return std::nullopt;
  return code_point;
}

}  // namespace testing_support
