#pragma once
// Writer of the collision-point file "collide.hit".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace dosfmt {

struct CollideBlock {
    std::string sprite_file;  // "troggsp2.cel"
    // One entry per image: none for an image without points, else its (x, y) points,
    // each coordinate 0 to 999.
    std::vector<std::optional<std::vector<std::pair<unsigned, unsigned>>>> entries;
};

// The blocks as text, every line ending in a line feed. The count line holds the number of
// points (99 for more), never "00", which would read as an image without points. Throws
// std::invalid_argument for a coordinate past 999 or a points entry without points.
std::string write_collide_hit(std::span<const CollideBlock> blocks);

}  // namespace dosfmt
