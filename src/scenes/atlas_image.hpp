#pragma once
// Drawing from a texture atlas, as the menus, the text and the entity renderer do: the whole atlas
// is one square image, and a sprite is drawn from its rectangle in that image.

#include <cstdint>
#include <span>

#include "objects.hpp"
#include "piv.hpp"
#include "platform/checked.hpp"
#include "platform/framework/graphics/image.hpp"
#include "platform/framework/graphics/types.hpp"

namespace scenes::atlas_image {

// The whole atlas as one square image of side `atlas.width`, its colour indices looked up in
// `palette` (TextureAtlas::to_rgba).
tl::expected<platform::framework::graphics::Image, platform::framework::FrameworkError> image(
    platform::framework::Context& ctx, const objects::TextureAtlas& atlas,
    std::span<const piv::Rgba> palette);

// What image() makes of the atlas takes: its side squared, four bytes a pixel.
constexpr std::uint64_t image_bytes(const objects::TextureAtlas& atlas) {
    return std::uint64_t{atlas.width} * atlas.width * 4;
}

// A rectangle of the pixels of a square image of side `side` (an atlas, a scenery sheet) as a
// source rectangle: x, y, w and h each divided by the side.
platform::framework::graphics::Rect fractions(std::int64_t x, std::int64_t y, std::int64_t w,
                                              std::int64_t h, std::uint64_t side);

// The source rectangle of image `index` of an atlas, in fractions of the atlas image; an
// index past the atlas's images stops the program, in `words`.
platform::framework::graphics::Rect source_rect(
    const objects::TextureAtlas& atlas, std::uint64_t index,
    const platform::checked::Words& words = platform::checked::Words::counted("sheet", "images"));

}  // namespace scenes::atlas_image
