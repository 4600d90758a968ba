#pragma once
// What a unit looks like now, and the colours it is drawn with.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/animation.hpp"

namespace combat::components::draw {

// Red, green, blue, alpha.
using Rgba = std::array<std::uint8_t, 4>;

struct Draw {
    std::vector<files::SpriteImage> images;  // the sprite parts of the current frame
    std::string animation;                   // the current animation's name
    std::int8_t direction = 1;               // facing: the horizontal scale for drawing and hits

    friend bool operator==(const Draw&, const Draw&) = default;
};

struct Palette {
    std::string name;  // e.g. "blue_knight"; part of the image cache key
    std::vector<Rgba> colours;

    friend bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace combat::components::draw
