// The limits of the sample data that only the tests check: each broken limit is reported
// with its file and entry.

#include "support/data_limits.hpp"

#include <gtest/gtest.h>

#include "combat/knight_palettes.hpp"

namespace {

using combat::data_check::report;
using namespace test_support::data_limits;

TEST(DataLimits, Palettes) {
    // A valid map: "default" has colours 0 and 0xFFF, and every knight in `kAll` gets three
    // colours.
    files::PaletteMap p{{"default", {0, 0xFFF}}};
    for (std::string_view k : combat::knight_palettes::kAll) p[std::string(k)] = {1, 2, 3};
    EXPECT_EQ(report(check_palette_map("/p.yaml", p)), "");
    // Three separate faults: red_knight has too few colours, default has a colour above 12 bits,
    // and black_knight is removed; each gives its own line in the report.
    p["red_knight"] = {1, 2};
    p["default"] = {0x1000};
    p.erase("black_knight");
    EXPECT_EQ(report(check_palette_map("/p.yaml", p)),
              "/p.yaml: red_knight: 2 colours, 3 needed\n"
              "/p.yaml: black_knight: missing\n"
              "/p.yaml: default: colour 0 is 0x1000, more than 12 bits\n");

    // TroggSpear swaps palette indices 1 and 15, so the base palette needs at least 16 colours.
    files::AssetPaletteMap swaps{{files::Asset::TroggSpear, {{1, 0x111}, {15, 0xFFF}}}};
    EXPECT_EQ(report(check_base_palette("/p.ron", swaps, "fo1", 16)), "");
    // With 8 colours both limits fail: the knights need at least 9, and index 15 is out of range.
    EXPECT_EQ(report(check_base_palette("/p.ron", swaps, "fo1", 8)),
              "fo1: 8 colours, the knights need at least 9\n"
              "/p.ron: TroggSpear: colour 15 is past the 8 colours of fo1\n");
    // An empty swap map reports TroggSpear as missing.
    EXPECT_EQ(report(check_base_palette("/p.ron", {}, "fo1", 16)), "/p.ron: TroggSpear: missing\n");
}

TEST(DataLimits, FontsAndColours) {
    objects::TextureAtlas font;
    // A full font with every glyph 8 wide passes.
    font.image_widths.assign(kGlyphCount, 8);
    EXPECT_EQ(report(check_font("bold.f", font, true)), "");
    font.image_widths[69] = 2;  // fine unbordered, too narrow for a border
    EXPECT_EQ(report(check_font("small.f", font, false)), "");
    EXPECT_EQ(report(check_font("bold.f", font, true)),
              "bold.f: glyph 69 is 2 wide, a bordered glyph needs 3\n");
    // One glyph short of the count needed gives a count error.
    font.image_widths.resize(71);
    EXPECT_EQ(report(check_font("small.f", font, false)), "small.f: 71 glyphs, 72 needed\n");

    objects::TextureAtlas atlas;
    // Pixels are palette indices, so a palette of 16 accepts 0 through 15 and rejects 16.
    atlas.pixels = {0, 15, 3};
    EXPECT_EQ(report(check_colours("a.cel", atlas, 16)), "");
    atlas.pixels[1] = 16;
    EXPECT_EQ(report(check_colours("a.cel", atlas, 16)),
              "a.cel: colour index 16 past a palette of 16\n");
}

}  // namespace
