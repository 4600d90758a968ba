#pragma once
// The end of a fight.

#include <tuple>

#include "combat/components/health.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::health {

// True once no more than one knight is left; never set back within a fight.
struct CombatDone {
    bool value = false;

    friend bool operator==(CombatDone, CombatDone) = default;
};

// "entity_death": kills units without hit points; deletes the dead.
struct EntityDeathSystem {
    using Reads = std::tuple<::combat::components::health::Health>;
    using Writes = std::tuple<::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "check_end_of_combat": ends the fight when no more than one knight is left.
struct CheckEndOfCombatSystem {
    using Reads = std::tuple<::combat::components::health::MustLive>;
    using Writes = std::tuple<::combat::systems::health::CombatDone>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::health
