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
