#pragma once
// The walkable area of a fight, from the terrain file's header.

#include <cstdint>

namespace combat::systems::boundary {

struct Boundary {
    std::int32_t x_min = 0;
    std::int32_t y_min = 0;
    std::int32_t x_max = 0;
    std::int32_t y_max = 0;

    friend bool operator==(Boundary, Boundary) = default;
};

}  // namespace combat::systems::boundary
