#include "combat/systems/state.hpp"

namespace combat::systems::state {

void StateUpdaterSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::state
