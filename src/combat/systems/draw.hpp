#pragma once
// The draw systems of the fight.

#include <tuple>

#include "combat/components/movement.hpp"
#include "components/draw.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::draw {

// "sort_render_by_y_position": numbers the draw order by height on the screen.
struct SortRenderByYPositionSystem {
    using Reads = std::tuple<::combat::components::movement::Position>;
    using Writes = std::tuple<::components::draw::RenderOrder>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::draw
