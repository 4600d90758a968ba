#include "combat/systems/spawn.hpp"

namespace combat::systems::spawn {

void DestroySpawnPoolSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void SpawnControlSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::spawn
