#include "combat/systems/collision.hpp"

namespace combat::systems::collision {

void UpdateBoundingBoxesSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void CheckCollisionsSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void ResolveCollisionsSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::collision
