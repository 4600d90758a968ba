#include "combat/systems/direction.hpp"

namespace combat::systems::direction {

void PlayerDirectionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::direction
