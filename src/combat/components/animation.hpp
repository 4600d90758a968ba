#pragma once
// Where a unit is in its current animation.

#include <cstdint>

namespace combat::components::animation {

struct AnimationState {
    std::uint32_t frame = 0;

    friend bool operator==(AnimationState, AnimationState) = default;
};

}  // namespace combat::components::animation
