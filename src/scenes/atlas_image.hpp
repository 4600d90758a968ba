#pragma once
// Drawing from a texture atlas, as the menus and the entity renderer do: the whole atlas is
// one square image, and a sprite is drawn from its rectangle in that image.

#include <cstdint>

#include "objects.hpp"
#include "platform/framework/graphics/types.hpp"

namespace scenes::atlas_image {

// The source rectangle of image `index` of an atlas, in fractions of the atlas image; an
// index past the atlas's images stops the program.
platform::framework::graphics::Rect source_rect(const objects::TextureAtlas& atlas,
                                                std::uint64_t index);

}  // namespace scenes::atlas_image
