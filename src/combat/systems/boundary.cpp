/*
 * Zeroes each axis of a unit's velocity that would carry it past the Boundary resource, for every
 * unit that has a Position, Velocity and Intent.
 */
#include "combat/systems/boundary.hpp"

#include <cstdint>

#include "platform/ecs/join.hpp"

namespace combat::systems::boundary {

using components::intent::Intent;
using components::movement::Position;
using components::movement::Velocity;

void RestrictMovementToBoundarySystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    const Boundary& b = data.resource<Boundary>();
    for (auto [position, velocity, intent] :
         platform::ecs::join(data.read<Position>(), data.write<Velocity>(), data.read<Intent>())) {
        // Intent only limits which units are checked.
        static_cast<void>(intent);
        // Only movement outwards is cancelled: a unit outside the area can walk back in.
        const std::int64_t nx = std::int64_t{position.x} + velocity.x;
        // Summed in 64 bits so position plus velocity cannot overflow. With x_max 300, x 298 and
        // velocity 5, 303 exceeds the limit, so the whole step is cancelled rather than shortened
        // to 2.
        if ((velocity.x < 0 && nx < b.x_min) || (velocity.x > 0 && nx > b.x_max)) velocity.x = 0;
        const std::int64_t ny = std::int64_t{position.y} + velocity.y;
        if ((velocity.y < 0 && ny < b.y_min) || (velocity.y > 0 && ny > b.y_max)) velocity.y = 0;
    }
}

}  // namespace combat::systems::boundary
