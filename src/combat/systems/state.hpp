#pragma once
// The state systems of the fight.

#include <tuple>

#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"
#include "sprite_data.hpp"

namespace combat::systems::state {

// "state_updater": ends timed actions and throws daggers.
struct StateUpdaterSystem {
    using Reads = std::tuple<::combat::components::movement::Position, ::animation::SpriteData>;
    using Writes = std::tuple<::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::state
