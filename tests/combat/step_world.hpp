#pragma once
// A fight's world built in code and stepped the way the encounter steps it: maintenance, then
// one dispatch of the whole schedule.

#include <utility>

#include "combat/components/registry.hpp"
#include "combat/damage.hpp"
#include "combat/schedule.hpp"
#include "combat/systems/boundary.hpp"
#include "combat/systems/health.hpp"
#include "files/collide.hpp"
#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/world.hpp"
#include "scenes/encounter_textures.hpp"
#include "sprite_data.hpp"

namespace combat::testing {

struct StepWorld {
    platform::ecs::World world;
    platform::ecs::Dispatcher dispatcher;

    // Every component type registered and every resource of the schedule present (empty
    // tables, the boundary of a terrain whose highest header value is 100).
    explicit StepWorld(unsigned workers = 1) : dispatcher(combat::build_dispatcher(workers)) {
        combat::components::register_components(world);
        world.insert_resource(::animation::SpriteData{});
        world.insert_resource(::scenes::encounter::EncounterTextures{});
        world.insert_resource(combat::damage::DamageTables{});
        world.insert_resource(combat::systems::health::CombatDone{});
        world.insert_resource(combat::systems::boundary::Boundary{0, 70, 320, 150});
        world.insert_resource(::files::collide::CollisionBoxes{});
    }

    // One logic step: the changes queued by the previous step, then every system once.
    void step() {
        world.maintain();
        dispatcher.dispatch(world);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    template <class T>
    T& resource() {
        return world.resource<T>();
    }
    template <class T>
    auto& storage() {
        return world.storage<T>();
    }
};

}  // namespace combat::testing
