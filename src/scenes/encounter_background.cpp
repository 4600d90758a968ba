/*
 * Builds a fight's background once and derives its palettes. build_background loads the picture,
 * parses "/palettes.ron" and loads the terrain and its scenery sheet, from which it makes the
 * knights' base palette. It then makes a screen-sized canvas within a byte budget, makes it the
 * render target with the identity transform, and draws the picture. Each terrain piece follows,
 * cut from a cached sheet image by a cell of a fixed grid. restore_drawing_state must come after,
 * to make the window the target again and push the screen-scale transform.
 */
#include "scenes/encounter_background.hpp"

#include <algorithm>
#include <cmath>

#include "game.hpp"
#include "platform/checked.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/atlas_image.hpp"

using platform::framework::Context;

namespace scenes::encounter {

namespace graphics = platform::framework::graphics;
using platform::fatal;
using platform::store::ResourceKey;

namespace {

// Gives the framework's errors the one error type that build_background and restore_drawing_state
// return.
files::LoadError framework_error(platform::framework::FrameworkError e) {
    return files::LoadError::Framework{std::move(e)};
}

// A picture with only its palette: what the palette steps need of a sheet.
piv::Piv palette_of(const piv::Piv& picture) {
    // Only the palette fields are copied, so the swap works on the palette alone, with no pixels.
    piv::Piv out;
    out.raw_palette = picture.raw_palette;
    out.palette = picture.palette;
    return out;
}

}  // namespace

const std::array<TileRect, 100>& SCENERY_TILE_RECTS() {
    static const std::array<TileRect, 100> table = [] {
        std::array<TileRect, 100> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Cell 23 lies in row 2, column 3: x 96, y 50, 32 wide and 25 high.
            t[i] = {static_cast<std::int32_t>(32 * (i % 10)),
                    static_cast<std::int32_t>(25 * (i / 10)), 32, 25};
        }
        return t;
    }();
    return table;
}

std::string scenery_key(std::string_view sheet, files::TerrainType terrain_type) {
    std::string key(sheet);
    key += '-';
    key += terrain_type.name();
    return key;
}

std::uint16_t canvas_side(float size) {
    // Every comparison with NaN is false, so the negated test also catches not-a-number.
    if (!(size > 0.0f)) return 0;  // negative, zero or not a number
    if (size >= 65535.0f) return 65535;
    // 1920.7 gives 1920, and 70000 has already been clamped to 65535 above.
    return static_cast<std::uint16_t>(std::floor(size));
}

void refuse_oversized_canvas(std::uint16_t width, std::uint16_t height) {
    // Computed in 64 bits, since two 16-bit sides times 4 can exceed 32 bits. For example, 1920 x
    // 1080 takes 8294400 bytes.
    const std::uint64_t bytes = std::uint64_t{width} * height * 4;
    if (bytes > kMaxCanvasBytes) {
        fatal("the background canvas of " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels would take " + std::to_string(bytes) + " bytes, more than the budget of " +
              std::to_string(kMaxCanvasBytes) + " bytes");
    }
}

tl::expected<std::vector<std::uint16_t>, files::LoadError> knights_base_palette(
    const piv::Piv& scenery_sheet, const files::AssetPaletteMap& swaps) {
    const auto spear = swaps.find(files::Asset::TroggSpear);
    if (spear == swaps.end()) fatal("missing value: \"/palettes.ron\" has no TroggSpear entry");
    const piv::ColourOverrides overrides(spear->second.begin(), spear->second.end());
    // A failed swap is returned to the caller rather than stopping the program.
    auto swapped = piv::Piv::swap_colours(palette_of(scenery_sheet), overrides);
    if (!swapped) return tl::unexpected(std::move(swapped.error()));
    return piv::Piv::refresh_palette(std::move(*swapped)).raw_palette;
}

std::optional<std::uint32_t> ymax(const files::terrain::TerrainFile& terrain) {
    // An empty header gives no value; create stops on that.
    if (terrain.header_values.empty()) return std::nullopt;
    return *std::max_element(terrain.header_values.begin(), terrain.header_values.end());
}

tl::expected<Background, files::LoadError> build_background(Context& ctx, game::Game& game,
                                                            std::string_view background,
                                                            std::string_view terrain) {
    // The background picture; its copy gives the default palette.
    auto picture = game.store.get<piv::Piv>(ResourceKey(std::string(background)), ctx);
    if (!picture) fatal("Error loading piv background " + std::string(background), picture.error());

    // The colour swaps, read afresh for every fight.
    auto text = ctx.filesystem().read_text("/palettes.ron");
    // A failed read is returned, while text that will not parse stops the program.
    if (!text) return tl::unexpected(framework_error(std::move(text.error())));
    auto swaps = files::AssetPaletteMap::parse_str(*text);
    if (!swaps) fatal("failed result: \"/palettes.ron\" could not be decoded", swaps.error());

    // This refreshed copy gives both the 320 x 200 background image and the default palette.
    const piv::Piv background_copy = piv::Piv::refresh_palette(**picture);

    auto terrain_file =
        game.store.get<files::terrain::TerrainFile>(ResourceKey(std::string(terrain)), ctx);
    if (!terrain_file)
        fatal("Error loading terrain file while building encounter scene", terrain_file.error());
    const files::TerrainType terrain_type = (*terrain_file)->terrain_type;

    // The terrain type picks the scenery sheet whose palette becomes the knights' base palette.
    const std::string sheet_name(files::terrain::TERRAIN_SCENERY_SHEETS[terrain_type]);
    auto sheet = game.store.get<piv::Piv>(ResourceKey(sheet_name), ctx);
    if (!sheet) fatal("Error loading piv background " + sheet_name, sheet.error());

    auto base_palette = knights_base_palette(**sheet, *swaps);
    if (!base_palette) return tl::unexpected(std::move(base_palette.error()));

    auto image = graphics::Image::from_rgba8(ctx, 320, 200, background_copy.to_rgba8());
    if (!image) fatal("failed result: the background image could not be made", image.error());

    const graphics::Rect screen = graphics::screen_coordinates(ctx);
    const std::uint16_t canvas_width = canvas_side(screen.w);
    const std::uint16_t canvas_height = canvas_side(screen.h);
    // Checked before the canvas is created, so an oversized screen stops the program instead of
    // allocating.
    refuse_oversized_canvas(canvas_width, canvas_height);
    auto canvas = graphics::Canvas::create(ctx, canvas_width, canvas_height);
    if (!canvas) return tl::unexpected(framework_error(std::move(canvas.error())));

    // Into the canvas with the identity: a picture pixel lands on the same canvas pixel.
    graphics::set_transform(ctx, graphics::Matrix::identity());
    // The transform is applied before anything is drawn into the canvas.
    if (auto applied = graphics::apply_transformations(ctx); !applied)
        return tl::unexpected(framework_error(std::move(applied.error())));
    // From here on every draw lands on the canvas, until restore_drawing_state sets the target
    // back to the window.
    graphics::set_canvas(ctx, &*canvas);
    if (auto drawn = graphics::draw(ctx, *image, graphics::DrawParam()); !drawn)
        return tl::unexpected(framework_error(std::move(drawn.error())));

    for (const files::terrain::TerrainObject& piece : (*terrain_file)->objects) {
        auto piece_sheet = game.store.get<piv::Piv>(ResourceKey(piece.sheet_name), ctx);
        if (!piece_sheet) fatal("error loading piv image in draw_terrain", piece_sheet.error());
        // The cost given to the cache is the sheet image's size, kTextureSide squared times 4
        // bytes, with the sheet and terrain names.
        const game::ImageCost cost{std::uint64_t{piv::kTextureSide} * piv::kTextureSide * 4,
                                   piece.sheet_name, terrain_type.name()};
        // Keyed by both sheet and terrain type, so each pairing of the two has its own cached
        // image.
        auto cached =
            game.image_cache.image(scenery_key(piece.sheet_name, terrain_type), cost, [&] {
                // Each piece keeps its own sheet's file palette.
                const piv::Piv copy = piv::Piv::refresh_palette(**piece_sheet);
                return graphics::Image::from_rgba8(ctx, piv::kTextureSide, piv::kTextureSide,
                                                   copy.to_rgba8_512());
            });
        if (!cached) return tl::unexpected(framework_error(std::move(cached.error())));
        // An image index past the 100 cells stops the program, naming the scenery table's cells.
        const TileRect& r =
            platform::checked::at(SCENERY_TILE_RECTS(), piece.image_index,
                                  platform::checked::Words::counted("scenery table", "cells"));
        const graphics::DrawParam param =
            graphics::DrawParam()
                .with_src(atlas_image::fractions(r.x, r.y, r.width, r.height, piv::kTextureSide))
                .with_dest(static_cast<float>(piece.x), static_cast<float>(piece.y));
        if (auto drawn = graphics::draw(ctx, **cached, param); !drawn)
            return tl::unexpected(framework_error(std::move(drawn.error())));
    }

    // The terrain file is returned with the canvas, so create can read its header values.
    return Background{std::move(*canvas), background_copy.palette, std::move(*base_palette),
                      std::move(*terrain_file)};
}

tl::expected<void, files::LoadError> restore_drawing_state(Context& ctx, const game::Game& game) {
    // A null canvas makes the window the render target again.
    graphics::set_canvas(ctx, nullptr);
    const graphics::DrawParam scale =
        graphics::DrawParam().with_scale(game.screen_scale[0], game.screen_scale[1]);
    // Pushed rather than set, so the scale sits over the identity that build_background left on
    // the stack.
    graphics::push_transform(ctx, scale.to_matrix());
    if (auto applied = graphics::apply_transformations(ctx); !applied)
        return tl::unexpected(framework_error(std::move(applied.error())));
    return {};
}

}  // namespace scenes::encounter
