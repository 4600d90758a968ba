#pragma once
// The draw order of everything drawn in a fight.

#include <cstdint>

namespace components::draw {

// Rank in the draw order: 0 for the entity highest on the screen, drawn first.
struct RenderOrder {
    std::uint64_t value = 0;

    friend bool operator==(RenderOrder, RenderOrder) = default;
};

}  // namespace components::draw
