#pragma once
// The walkable area of a fight, from the terrain file's header.

#include <cstdint>
#include <tuple>

#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::boundary {

struct Boundary {
    std::int32_t x_min = 0;
    std::int32_t y_min = 0;
    std::int32_t x_max = 0;
    std::int32_t y_max = 0;

    // The walkable area of a terrain whose largest header value is `ymax`: the screen's width,
    // from 30 above ymax down to 150. The subtraction wraps, so a ymax below 30 gives a
    // negative y_min.
    static constexpr Boundary from_ymax(std::uint32_t ymax) {
        return {0, static_cast<std::int32_t>(ymax - 30u), 320, 150};
    }

    friend bool operator==(Boundary, Boundary) = default;
};

// "restrict_movement_to_boundary": keeps units inside the walkable area.
struct RestrictMovementToBoundarySystem {
    using Reads =
        std::tuple<::combat::systems::boundary::Boundary, ::combat::components::movement::Position,
                   ::combat::components::intent::Intent>;
    using Writes = std::tuple<::combat::components::movement::Velocity>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::boundary
