#include "combat/systems/out_of_bounds.hpp"

namespace combat::systems::out_of_bounds {

void OutOfBoundsSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::out_of_bounds
