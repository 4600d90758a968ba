#pragma once
// Limits of the sample data that the program relies on outside the fight's load-time check:
// the menu's palette, the knights' base palette, the fonts and the sheets' colour indices.
// The sample-data tests check the generated folder with them; each returns every problem it
// finds, in the form of combat::data_check.

#include <cstddef>
#include <string_view>

#include "combat/data_check.hpp"
#include "files/palettes.hpp"
#include "objects.hpp"

namespace test_support::data_limits {

using combat::data_check::Problems;

// The glyph table of the fonts uses images 0 to 71.
inline constexpr std::size_t kGlyphCount = 72;

// "/palettes.yaml": "default", every knight's list of three words (the words of colours 6 to
// 8), and every word a 12-bit colour.
Problems check_palette_map(std::string_view file, const files::PaletteMap& palettes);

// "/palettes.ron" against a scenery sheet palette of `colours` words that gives the knights'
// base palette: a TroggSpear entry whose indices lie within it, and at least 9 colours (the
// knights' colours replace entries 6 to 8).
Problems check_base_palette(std::string_view file, const files::AssetPaletteMap& swaps,
                            std::string_view sheet, std::size_t colours);

// A font: an image for every glyph index; a bordered font's glyphs at least 3 pixels wide.
Problems check_font(std::string_view name, const objects::TextureAtlas& atlas, bool bordered);

// Every colour index of an atlas lies within a palette of `colours` entries.
Problems check_colours(std::string_view name, const objects::TextureAtlas& atlas,
                       std::size_t colours);

}  // namespace test_support::data_limits
