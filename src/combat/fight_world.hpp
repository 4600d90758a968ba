#pragma once
// A fight's world made ready: the resources the systems read, gathered first (from the data
// files by the encounter, in code by tests and benchmarks), then handed to the world in one
// call together with the component types.

#include "combat/damage.hpp"
#include "combat/systems/boundary.hpp"
#include "files/collide.hpp"
#include "platform/ecs/world.hpp"
#include "scenes/encounter_textures.hpp"
#include "sprite_data.hpp"

namespace combat {

struct FightResources {
    animation::SpriteData sprites;                  // per unit kind, its animation file
    scenes::encounter::EncounterTextures textures;  // every sheet those animations name
    damage::DamageTables damage;
    // From the terrain's header; without a terrain, that of one whose largest header value
    // is 100.
    systems::boundary::Boundary boundary = systems::boundary::Boundary::from_ymax(100);
    files::collide::CollisionBoxes collision_boxes;
};

// Registers the 19 component types, then inserts the resources in this order: SpriteData,
// EncounterTextures, DamageTables, CombatDone (false), Boundary, CollisionBoxes.
void prepare_world(platform::ecs::World& world, FightResources resources);

}  // namespace combat
