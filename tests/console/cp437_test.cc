// The code page 437 glyph table: known glyphs, and every code a single printable character.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "tests/support/utf8.h"

namespace {

struct GlyphCase {
  uint8_t code;
  const char* glyph;
};

class Cp437GlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, ShowsThePcGlyph) {
  EXPECT_EQ(console::Cp437Glyph(GetParam().code), GetParam().glyph);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Cp437GlyphTest,
    testing::Values(GlyphCase{0x00, " "}, GlyphCase{0x01, "\u263A"}, GlyphCase{0x07, "\u2022"},
                    GlyphCase{0x0A, "\u25D9"}, GlyphCase{0x0D, "\u266A"}, GlyphCase{0x1B, "\u2190"},
                    GlyphCase{0x1F, "\u25BC"}, GlyphCase{0x20, " "}, GlyphCase{0x41, "A"},
                    GlyphCase{0x7E, "~"}, GlyphCase{0x7F, "\u2302"}, GlyphCase{0x80, "\u00C7"},
                    GlyphCase{0x9E, "\u20A7"}, GlyphCase{0xB0, "\u2591"}, GlyphCase{0xC9, "\u2554"},
                    GlyphCase{0xDB, "\u2588"}, GlyphCase{0xE1, "\u00DF"}, GlyphCase{0xFE, "\u25A0"},
                    GlyphCase{0xFF, "\u00A0"}));

TEST(Cp437TableTest, EveryCodeIsOnePrintableCharacterOfItsOwn) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t point =
        testing_support::OnlyCodePoint(console::Cp437Glyph(static_cast<uint8_t>(code))).value_or(0);
    EXPECT_NE(point, 0u) << "code " << code << " is not one UTF-8 character";
    EXPECT_FALSE(point < 0x20 || (point >= 0x7F && point < 0xA0))
        << "code " << code << " would reach the terminal as a control code";
    EXPECT_TRUE(seen.insert(point).second) << "code " << code << " shares its glyph";
  }
}

}  // namespace
