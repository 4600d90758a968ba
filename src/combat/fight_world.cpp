/*
 * Hands a fight's gathered resources to the world: registers the component types first, then moves
 * each resource in, adding a fresh end-of-combat flag.
 */
#include "combat/fight_world.hpp"

#include <utility>

#include "combat/components/registry.hpp"
#include "combat/systems/health.hpp"

namespace combat {

void prepare_world(platform::ecs::World& world, FightResources resources) {
    components::register_components(world);
    world.insert_resource(std::move(resources.sprites));
    world.insert_resource(std::move(resources.textures));
    world.insert_resource(std::move(resources.damage));
    // Every world starts with the fight not over, whatever the caller gathered.
    world.insert_resource(systems::health::CombatDone{false});
    world.insert_resource(resources.boundary);
    world.insert_resource(std::move(resources.collision_boxes));
}

}  // namespace combat
