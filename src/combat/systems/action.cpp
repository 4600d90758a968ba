#include "combat/systems/action.hpp"

namespace combat::systems::action {

void ActionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) { static_cast<void>(data); }

}  // namespace combat::systems::action
