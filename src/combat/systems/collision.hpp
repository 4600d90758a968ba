#pragma once
// The collision systems of the fight.

#include <tuple>
#include <unordered_map>

#include "combat/components/collision.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "combat/damage.hpp"
#include "files/collide.hpp"
#include "platform/ecs/system.hpp"
#include "scenes/encounter_textures.hpp"

namespace combat::systems::collision {

// Attack -> the defence that stops it. Built once, on first use, and never changed.
const std::unordered_map<::combat::components::state::Action, ::combat::components::state::Action>&
BLOCKS_ATTACK();

// "update_bounding_boxes": places body parts and weapon points in the world.
struct UpdateBoundingBoxesSystem {
    using Reads =
        std::tuple<::files::collide::CollisionBoxes, ::scenes::encounter::EncounterTextures,
                   ::combat::components::draw::Draw, ::combat::components::movement::Position>;
    using Writes =
        std::tuple<::combat::components::collision::Body, ::combat::components::collision::Weapon>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "check_collisions": finds weapons that hit a body.
struct CheckCollisionsSystem {
    using Reads =
        std::tuple<::scenes::encounter::EncounterTextures, ::combat::components::movement::Position,
                   ::combat::components::collision::Body, ::combat::components::collision::Weapon>;
    using Writes = std::tuple<::combat::components::collision::Collided>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "resolve_collisions": deals damage and hit reactions.
struct ResolveCollisionsSystem {
    using Reads =
        std::tuple<::combat::damage::DamageTables, ::combat::components::identity::UnitType>;
    using Writes =
        std::tuple<::combat::components::collision::Collided, ::combat::components::health::Health,
                   ::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::collision
