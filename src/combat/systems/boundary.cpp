#include "combat/systems/boundary.hpp"

namespace combat::systems::boundary {

void RestrictMovementToBoundarySystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::boundary
