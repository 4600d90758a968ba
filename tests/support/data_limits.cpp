/*
 * Checks over loaded data that collect problems instead of stopping. Each problem pairs a place (a
 * file and entry, or a sheet or font name) with a message, and an empty list means nothing was
 * found. The checks cover a palette map, a sheet's colour swaps, a font atlas's glyph count and
 * widths, and the pixel indices of an atlas against a palette size.
 */
#include "support/data_limits.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "combat/knight_palettes.hpp"

namespace test_support::data_limits {

namespace {

// The place shown for a problem: file and entry joined as "file: entry".
std::string at(std::string_view file, std::string_view entry) {
    return fmt::format("{}: {}", file, entry);
}

}  // namespace

// Reports a missing "default" entry, and each knight palette that is missing or not exactly
// kColours long. It also reports every word of any palette above 0x0FFF, such as 0x1000, reported
// as "colour i is 0x1000".
Problems check_palette_map(std::string_view file, const files::PaletteMap& palettes) {
    Problems out;
    if (!palettes.contains("default")) out.push_back({at(file, "default"), "missing"});
    for (std::string_view name : combat::knight_palettes::kAll) {
        const auto it = palettes.find(std::string(name));
        if (it == palettes.end())
            out.push_back({at(file, name), "missing"});
        else if (it->second.size() != combat::knight_palettes::kColours)
            out.push_back({at(file, name), fmt::format("{} colours, {} needed", it->second.size(),
                                                       combat::knight_palettes::kColours)});
    }
    std::vector<std::string> names;
    for (const auto& [name, words] : palettes) names.push_back(name);
    // Names are sorted so the 12-bit problems come in name order, whatever order the map iterates
    // in.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        for (std::size_t i = 0; i < palettes.at(name).size(); ++i)
            if (palettes.at(name)[i] > 0x0FFF)
                out.push_back({at(file, name), fmt::format("colour {} is {:#x}, more than 12 bits",
                                                           i, palettes.at(name)[i])});
    return out;
}

// Requires at least 9 colours on the sheet and a TroggSpear entry. Each TroggSpear swap index must
// be below the colour count, so with 9 colours, index 9 is reported.
Problems check_base_palette(std::string_view file, const files::AssetPaletteMap& swaps,
                            std::string_view sheet, std::size_t colours) {
    Problems out;
    if (colours < 9)
        out.push_back(
            {std::string(sheet), fmt::format("{} colours, the knights need at least 9", colours)});
    const auto it = swaps.find(files::Asset::TroggSpear);
    // A missing TroggSpear entry returns just that one problem, without the colour-count problem
    // found above.
    if (it == swaps.end()) return {{at(file, "TroggSpear"), "missing"}};
    for (const auto& [index, word] : it->second)
        if (index >= colours)
            out.push_back(
                {at(file, "TroggSpear"),
                 fmt::format("colour {} is past the {} colours of {}", index, colours, sheet)});
    return out;
}

// The atlas needs at least kGlyphCount image widths. A bordered font also needs every glyph
// present to be at least 3 wide, including any glyphs past kGlyphCount.
Problems check_font(std::string_view name, const objects::TextureAtlas& atlas, bool bordered) {
    Problems out;
    if (atlas.image_widths.size() < kGlyphCount)
        out.push_back({std::string(name), fmt::format("{} glyphs, {} needed",
                                                      atlas.image_widths.size(), kGlyphCount)});
    if (bordered)
        for (std::size_t g = 0; g < atlas.image_widths.size(); ++g)
            if (atlas.image_widths[g] < 3)
                out.push_back(
                    {std::string(name), fmt::format("glyph {} is {} wide, a bordered glyph needs 3",
                                                    g, atlas.image_widths[g])});
    return out;
}

Problems check_colours(std::string_view name, const objects::TextureAtlas& atlas,
                       std::size_t colours) {
    // Only the largest pixel index is checked: a palette of 32 allows 0 to 31, so 32 is reported.
    // An empty pixel list finds no maximum and reports nothing.
    const auto top = std::max_element(atlas.pixels.begin(), atlas.pixels.end());
    if (top != atlas.pixels.end() && *top >= colours)
        return {{std::string(name),
                 fmt::format("colour index {} past a palette of {}", *top, colours)}};
    return {};
}

}  // namespace test_support::data_limits
