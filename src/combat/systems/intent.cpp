#include "combat/systems/intent.hpp"

namespace combat::systems::intent {

void CommanderSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::intent
