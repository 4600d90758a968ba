#include "combat/systems/draw.hpp"

namespace combat::systems::draw {

void SortRenderByYPositionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::draw
