// Decoding the UTF-8 that reaches a terminal, so that tests can tell a glyph from a control.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace testing_support {

// The code point of `bytes` at `at` (advanced past it), or nothing when the bytes there are no
// well-formed UTF-8 (an overlong two-byte form, a stray continuation byte, a cut sequence).
std::optional<char32_t> NextCodePoint(std::string_view bytes, std::size_t& at);
// The one code point `bytes` hold; nothing when they are not exactly one well-formed character.
std::optional<char32_t> OnlyCodePoint(std::string_view bytes);

}  // namespace testing_support
