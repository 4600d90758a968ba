#pragma once
// A fight's background, made once when the fight is built: the background picture with the
// terrain's scenery pieces drawn over it in an off-screen canvas; and the fight's two
// palettes: the default palette (entities without a palette of their own) and the knights'
// base palette (from which every knight's colours are made).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "files/dos_files.hpp"
#include "files/error.hpp"
#include "files/palettes.hpp"
#include "files/terrain.hpp"
#include "piv.hpp"
#include "platform/framework/graphics/image.hpp"
#include "scene.hpp"

namespace scenes::encounter {

// A cell of a scenery sheet, in sheet pixels.
struct TileRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(TileRect, TileRect) = default;
};

// Cell i of the 10 x 10 grid of 32 x 25 cells from a sheet's top left corner: row i div 10,
// column i mod 10. Rows 8 and 9 lie below the picture and draw nothing. Built on first use.
const std::array<TileRect, 100>& SCENERY_TILE_RECTS();

// The image-cache key of a scenery sheet on a terrain type: "fo1-Forest".
std::string scenery_key(std::string_view sheet, files::TerrainType terrain_type);

// A screen coordinate size as a canvas side: negative gives 0, above 65535 gives 65535, a
// fraction is dropped.
std::uint16_t canvas_side(float size);

// What the background canvas may cost: width x height x 4 bytes. The canvas is as large as the
// screen, which "/conf.toml" sets (up to 16384 x 16384, 1 GiB, where no display bounds it);
// an 8K screen (7680 x 4320) takes 127 MiB.
inline constexpr std::uint64_t kMaxCanvasBytes = std::uint64_t{128} << 20;

// Stops the program, naming the size and the budget, when a canvas of width x height would
// cost more than kMaxCanvasBytes.
void refuse_oversized_canvas(std::uint16_t width, std::uint16_t height);

// The knights' base palette: the scenery sheet's colour words with the TroggSpear swaps of
// "/palettes.ron" applied (a missing entry is a fatal stop; a swap past the palette is the
// returned ColourSwapFailed).
tl::expected<std::vector<std::uint16_t>, files::LoadError> knights_base_palette(
    const piv::Piv& scenery_sheet, const files::AssetPaletteMap& swaps);

// The largest of the terrain's header values; none for a file without header records.
std::optional<std::uint32_t> ymax(const files::terrain::TerrainFile& terrain);

struct Background {
    platform::framework::graphics::Canvas canvas;
    std::vector<piv::Rgba> default_palette;   // the background picture's colours
    std::vector<std::uint16_t> base_palette;  // the knights' base palette
    std::shared_ptr<const files::terrain::TerrainFile> terrain;
};

// The background picture and the terrain file by their store names, "/palettes.ron" read
// afresh, the scenery images cached in `game.image_cache`. Leaves the canvas as the render
// target and the identity on top of the transform stack; restore_drawing_state undoes that.
tl::expected<Background, files::LoadError> build_background(platform::framework::Context& ctx,
                                                            game::Game& game,
                                                            std::string_view background,
                                                            std::string_view terrain);

// The window as render target again and the screen-scale transform pushed over the identity
// that build_background left.
tl::expected<void, files::LoadError> restore_drawing_state(platform::framework::Context& ctx,
                                                           const game::Game& game);

}  // namespace scenes::encounter
