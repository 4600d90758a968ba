#pragma once
// The action systems of the fight.

#include <tuple>

#include "combat/components/daggers.hpp"
#include "combat/components/intent.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::action {

// "action": turns intents into actions.
struct ActionSystem {
    using Reads = std::tuple<::combat::components::intent::Intent>;
    using Writes = std::tuple<::combat::components::state::State,
                              ::combat::components::daggers::DaggersInventory>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::action
