#pragma once
// The spawn systems of the fight.

#include <tuple>

#include "combat/components/health.hpp"
#include "combat/components/spawn.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::spawn {

// "destroy_spawn_pool": makes pools forget their dead units and removes spent pools.
struct DestroySpawnPoolSystem {
    using Reads = std::tuple<::combat::components::health::Health>;
    using Writes = std::tuple<::combat::components::spawn::SpawnPool>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "spawn_control": creates units from the spawn pools.
struct SpawnControlSystem {
    using Reads = std::tuple<>;
    using Writes = std::tuple<::combat::components::spawn::SpawnPool>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::spawn
