/*
 * Spawn pools keep the indices of units they created. DestroySpawnPoolSystem drops indices that
 * are no longer alive and destroys a pool once nothing remains to spawn and none of its units
 * lives, while SpawnControlSystem has each pool create units through the lazy updater.
 */
#include "combat/systems/spawn.hpp"

#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"

namespace combat::systems::spawn {

using ::combat::components::health::Health;
using ::combat::components::spawn::SpawnPool;
namespace ecs = platform::ecs;

std::vector<std::uint32_t> collect_dead_spawned(const std::set<std::uint32_t>& spawned,
                                                const ecs::Entities& entities,
                                                const ecs::Storage<Health>& healths) {
    std::vector<std::uint32_t> dead;
    for (const std::uint32_t index : spawned) {
        if (!healths.has_index(index) || !entities.is_alive(entities.entity(index))) {
            dead.push_back(index);
        }
    }
    return dead;
}

void DestroySpawnPoolSystem::run(ecs::SystemData<Reads, Writes>& data) {
    auto& entities = data.entities();
    const auto& healths = data.read<Health>();
    for (auto [entity, pool] : ecs::join(entities, data.write<SpawnPool>())) {
        // The dead indices are gathered into a separate vector first, so the set is not erased
        // from while it is being walked.
        for (const std::uint32_t index : collect_dead_spawned(pool.spawned, entities, healths)) {
            pool.spawned.erase(index);
        }
        // A pool with units still to spawn stays even when none of its units lives.
        if (pool.remaining == 0 && pool.spawned.empty()) {
            if (auto done = entities.destroy(entity); !done) {
                platform::fatal("failed to delete spawn pool", done.error());
            }
        }
    }
}

void SpawnControlSystem::run(ecs::SystemData<Reads, Writes>& data) {
    auto& entities = data.entities();
    auto& lazy = data.lazy();
    for (auto [pool] : ecs::join(data.write<SpawnPool>())) pool.spawn(entities, lazy);
}

}  // namespace combat::systems::spawn
