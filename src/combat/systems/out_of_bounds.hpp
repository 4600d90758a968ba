#pragma once
// The out of bounds systems of the fight.

#include <tuple>

#include "combat/components/movement.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::out_of_bounds {

// "out_of_bounds": removes what has left the arena.
struct OutOfBoundsSystem {
    using Reads = std::tuple<::combat::components::movement::Position>;
    using Writes = std::tuple<>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::out_of_bounds
