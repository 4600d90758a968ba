#pragma once
// Many placements of one image, drawn in one draw call.

#include <span>
#include <vector>

#include "platform/framework/graphics/image.hpp"
#include "platform/framework/graphics/types.hpp"

namespace platform::framework::graphics {

class SpriteBatch {
public:
    explicit SpriteBatch(Image image) : image_(std::move(image)) {}

    // Each sprite is drawn as the image would be drawn with `param`, then placed by the
    // parameter the batch is drawn with (its colour multiplies the sprites' colours).
    void add(const DrawParam& param) { sprites_.push_back(param); }
    void clear() { sprites_.clear(); }

    const Image& image() const { return image_; }
    Image& image() { return image_; }
    std::span<const DrawParam> sprites() const { return sprites_; }

private:
    Image image_;
    std::vector<DrawParam> sprites_;
};

}  // namespace platform::framework::graphics
