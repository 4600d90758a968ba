#pragma once
// The intent systems of the fight.

#include <tuple>

#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::intent {

// "commander": turns each player's controls into the unit's intent.
struct CommanderSystem {
    using Reads =
        std::tuple<::combat::components::movement::Controller, ::combat::components::state::State>;
    using Writes = std::tuple<::combat::components::intent::Intent>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::intent
