#include "combat/systems/velocity.hpp"

namespace combat::systems::velocity {

void VelocitySystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void EntityCollisionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void ConfirmVelocitySystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void MovementSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::velocity
