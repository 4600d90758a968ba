#pragma once
// The spawn systems of the fight.

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "combat/components/health.hpp"
#include "combat/components/spawn.hpp"
#include "platform/ecs/entity.hpp"
#include "platform/ecs/storage.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::spawn {

// The indices of `spawned` that no longer count as alive, in the set's order. An index counts
// as alive only while the entity that holds it now is live and has a Health.
std::vector<std::uint32_t> collect_dead_spawned(
    const std::set<std::uint32_t>& spawned, const platform::ecs::Entities& entities,
    const platform::ecs::Storage<::combat::components::health::Health>& healths);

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
