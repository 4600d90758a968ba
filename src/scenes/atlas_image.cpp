/*
 * Turns a texture atlas into one square RGBA image and maps a pixel rectangle of that image to
 * fractions of its side, the form draw sources take; source_rect looks the rectangle up by index,
 * with a bounds check, before handing it to fractions.
 */
#include "scenes/atlas_image.hpp"

namespace scenes::atlas_image {

tl::expected<platform::framework::graphics::Image, platform::framework::FrameworkError> image(
    platform::framework::Context& ctx, const objects::TextureAtlas& atlas,
    std::span<const piv::Rgba> palette) {
    // Both sides come from atlas.width, so the atlas's height is never read.
    const auto side = static_cast<std::uint16_t>(atlas.width);
    return platform::framework::graphics::Image::from_rgba8(ctx, side, side,
                                                            atlas.to_rgba(palette));
}

platform::framework::graphics::Rect fractions(std::int64_t x, std::int64_t y, std::int64_t w,
                                              std::int64_t h, std::uint64_t side) {
    // With a side of 256, x 64 gives 0.25 and w 32 gives 0.125.
    const auto s = static_cast<float>(side);
    return {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(w) / s,
            static_cast<float>(h) / s};
}

platform::framework::graphics::Rect source_rect(const objects::TextureAtlas& atlas,
                                                std::uint64_t index,
                                                const platform::checked::Words& words) {
    const objects::Rect& r = platform::checked::at(atlas.rects, index, words);
    return fractions(r.x, r.y, r.w, r.h, atlas.width);
}

}  // namespace scenes::atlas_image
