/*
 * Tests text::FONT_LOOKUP's mapping from character codes to glyph images and text::layout's
 * placement of glyphs, using an atlas built in the test whose positions and widths make the
 * expected coordinates easy to work out. They also cover the errors layout reports for characters
 * without glyphs and for unknown fonts, and the fatal exit when a glyph lies beyond the atlas's
 * widths.
 */
#include "text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using text::TextError;

// An atlas of 72 glyphs in a 256-wide square; glyph g lies at (g, 2g) with width widths[g].
objects::TextureAtlas font_atlas(std::vector<std::int32_t> widths) {
    // Each rectangle is one pixel wider than its glyph's width, so a test can tell the source
    // width from the advance: glyph 1 has width 6 and a rectangle 7 wide.
    objects::TextureAtlas a;
    a.width = a.height = 256;
    widths.resize(72, 8);
    for (std::int32_t g = 0; g < 72; ++g) a.rects.push_back({g, 2 * g, widths[g] + 1, 10});
    a.image_widths = widths;
    return a;
}

files::Text make_text(std::string s, bool bordered = false, bool centered = false,
                      std::uint32_t x = 10) {
    // The text's y is 20, which the destination y is checked against.
    return files::Text{std::move(s), "bold.f", bordered, centered, x, 20};
}

std::vector<float> xs(const std::vector<platform::framework::graphics::DrawParam>& params) {
    std::vector<float> out;
    for (const auto& p : params) out.push_back(p.dest.x);
    return out;
}

TEST(FontLookup, GlyphTableCoversCodes32To127) {
    const auto& t = text::FONT_LOOKUP().at("small.f");
    EXPECT_EQ(text::FONT_LOOKUP().at("bold.f"), t);
    const std::vector<std::pair<char32_t, std::uint32_t>> cases = {
        {U'A', 0},   {U'Z', 25}, {U'a', 26},  {U'z', 51}, {U'0', 52}, {U'9', 61},
        {U'!', 62},  {U'.', 64}, {U',', 65},  {U'#', 66}, {U'$', 67}, {U'%', 68},
        {U'\'', 70}, {U'/', 71}, {U'\\', 71}, {127, 48},  {U' ', 69}, {U'"', 69},
        {U'?', 69},  {U'@', 69}, {U'~', 69},  {U'[', 69}, {U'-', 69},
    };
    // The table begins at code 32, so 'A' (65) is entry 33.
    for (const auto& [c, g] : cases) EXPECT_EQ(t[c - 32], g) << static_cast<int>(c);
    // No code maps to glyph 63.
    EXPECT_EQ(std::count(t.begin(), t.end(), 63u), 0);
}

TEST(TextLayout, AdvancesPlainBorderedAndCentred) {
    // A, B, C are glyphs 0, 1, 2 with widths 8, 6, 9.
    const auto atlas = font_atlas({8, 6, 9});
    // Plain glyphs advance by their width (10, 10+8, 18+6); bordered ones advance by their width
    // less 3 (10, 10+5, 15+3).
    EXPECT_EQ(xs(*text::layout(make_text("ABC"), atlas)), (std::vector<float>{10, 18, 24}));
    EXPECT_EQ(xs(*text::layout(make_text("ABC", true), atlas)), (std::vector<float>{10, 15, 18}));

    const auto wide = font_atlas({50, 50, 1});  // "AB" totals 100, "ABC" 101
    // One more pixel of total width moves a centred line's start left by half a pixel: 110 for 100
    // wide, 109.5 for 101.
    EXPECT_EQ(text::layout(make_text("AB", false, true), wide)->front().dest.x, 110.0f);
    EXPECT_EQ(text::layout(make_text("ABC", false, true), wide)->front().dest.x, 109.5f);

    const auto params = *text::layout(make_text("B"), atlas);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].src.x, 1.0f / 256);  // glyph 1's rectangle in fractions of the atlas
    EXPECT_EQ(params[0].src.y, 2.0f / 256);
    EXPECT_EQ(params[0].src.w, 7.0f / 256);
    EXPECT_EQ(params[0].dest.y, 20.0f);
    EXPECT_TRUE(text::layout(make_text(""), atlas)->empty());
}

TEST(TextLayout, CharactersAndFontsWithoutGlyphsAreErrors) {
    const auto atlas = font_atlas({});
    const auto line_break = text::layout(make_text("A\nB"), atlas);
    ASSERT_FALSE(line_break);
    // The number is 2^64 − 22, the value of 10 − 32 (a line break's code less the table's first
    // code) wrapped to 64 bits.
    EXPECT_EQ(line_break.error().debug_form(), "ImageDoesNotExist { num: 18446744073709551594 }");
    const auto accented = text::layout(make_text("caf\xc3\xa9"), atlas);
    ASSERT_FALSE(accented);
    // é is code 233 and 233 − 32 is 201, past the table's end.
    EXPECT_EQ(accented.error().message(), "image 201 not in font");

    files::Text t = make_text("A");
    t.font = "huge.f";
    const auto font = text::layout(t, atlas);
    ASSERT_FALSE(font);
    EXPECT_EQ(font.error().message(), "font huge.f not in FONT_LOOKUP");
    EXPECT_EQ(font.error().debug_form(), "FontDoesNotExist { font: \"huge.f\" }");
}

TEST(TextLayoutDeathTest, GlyphPastTheAtlasIsFatal) {
    auto atlas = font_atlas({});
    // 'z' is glyph 51, and only 10 widths are left.
    atlas.image_widths.resize(10);
    EXPECT_EXIT((void)text::layout(make_text("z"), atlas), testing::ExitedWithCode(101),
                "index out of range");
}

}  // namespace
