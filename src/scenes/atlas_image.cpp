#include "scenes/atlas_image.hpp"

#include <string>

#include "platform/fatal.hpp"

namespace scenes::atlas_image {

tl::expected<platform::framework::graphics::Image, platform::framework::FrameworkError> image(
    platform::framework::Context& ctx, const objects::TextureAtlas& atlas,
    std::span<const piv::Rgba> palette) {
    const auto side = static_cast<std::uint16_t>(atlas.width);
    return platform::framework::graphics::Image::from_rgba8(ctx, side, side,
                                                            atlas.to_rgba(palette));
}

platform::framework::graphics::Rect source_rect(const objects::TextureAtlas& atlas,
                                                std::uint64_t index) {
    if (index >= atlas.rects.size()) {
        platform::fatal("index out of range: the sheet has " + std::to_string(atlas.rects.size()) +
                        " images but the index is " + std::to_string(index));
    }
    const objects::Rect& r = atlas.rects[index];
    const auto w = static_cast<float>(atlas.width);
    return {static_cast<float>(r.x) / w, static_cast<float>(r.y) / w, static_cast<float>(r.w) / w,
            static_cast<float>(r.h) / w};
}

}  // namespace scenes::atlas_image
