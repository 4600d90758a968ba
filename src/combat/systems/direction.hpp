#pragma once
// The direction systems of the fight.

#include <tuple>

#include "combat/components/intent.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::direction {

// "player_direction": turns a standing or walking unit to the side its intent walks to.
struct PlayerDirectionSystem {
    using Reads = std::tuple<::combat::components::intent::Intent>;
    using Writes = std::tuple<::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::direction
