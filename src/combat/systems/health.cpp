#include "combat/systems/health.hpp"

namespace combat::systems::health {

void EntityDeathSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void CheckEndOfCombatSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::health
