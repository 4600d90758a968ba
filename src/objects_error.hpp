#pragma once
// The atlas builder's error (objects::build_texture_atlas), on its own so that the loaders'
// errors can hold it without the sprite-file reader.

#include <cstdint>
#include <string>

namespace objects {

// The side of the square that was too small.
struct TextureSizeTooSmall {
    std::int32_t texture_size = 0;

    // "Increase texture size 256 to the next power of 2"
    std::string message() const;
    // TextureSizeTooSmall { texture_size: 256 }
    std::string debug_form() const;
    friend bool operator==(const TextureSizeTooSmall&, const TextureSizeTooSmall&) = default;
};

}  // namespace objects
