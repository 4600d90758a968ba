#pragma once
// The velocity systems of the fight.

#include <tuple>

#include "combat/components/collision.hpp"
#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::velocity {

// "velocity": takes each walking unit's step from its step tables.
struct VelocitySystem {
    using Reads = std::tuple<::combat::components::intent::Intent>;
    using Writes =
        std::tuple<::combat::components::state::State, ::combat::components::movement::Velocity,
                   ::combat::components::movement::WalkingState>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "entity_collision": stops units that would walk into each other.
struct EntityCollisionSystem {
    using Reads =
        std::tuple<::combat::components::collision::Body, ::combat::components::movement::Position>;
    using Writes = std::tuple<::combat::components::movement::Velocity>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "confirm_velocity": settles the walk cycle after blocking.
struct ConfirmVelocitySystem {
    using Reads = std::tuple<::combat::components::movement::Velocity>;
    using Writes = std::tuple<::combat::components::state::State,
                              ::combat::components::movement::WalkingState>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "movement": moves everything by its velocity.
struct MovementSystem {
    using Reads = std::tuple<::combat::components::movement::Velocity>;
    using Writes = std::tuple<::combat::components::movement::Position>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::velocity
