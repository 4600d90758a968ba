#pragma once
// A fight's world built in code and stepped the way the encounter steps it: maintenance, then
// one dispatch of the whole schedule.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "combat/components/ai.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/spawn.hpp"
#include "combat/fight_world.hpp"
#include "combat/schedule.hpp"
#include "combat/systems/health.hpp"
#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/world.hpp"

namespace combat::testing {

// A knight's template: the given place and facing, the action Entrance, and walking step
// tables of four steps of 2 pixels sideways and 1 up or down.
inline combat::components::spawn::UnitTemplate knight(std::int32_t x, std::int32_t y,
                                                      std::int8_t facing = 1) {
    combat::components::spawn::UnitTemplate t;
    t.position = {x, y};
    t.state.direction = facing;
    t.draw.direction = facing;
    auto row = [](std::int32_t i, std::int32_t j) {
        return std::vector<files::Vector>(4, files::Vector{i, j});
    };
    t.walking_state.x_steps = {row(-2, 0), row(0, 0), row(2, 0)};
    t.walking_state.y_steps = {row(0, -1), row(0, 0), row(0, 1)};
    return t;
}

// A player's knight: steered by the controls of player 1.
inline combat::components::spawn::UnitTemplate player_knight(std::int32_t x, std::int32_t y,
                                                             std::int8_t facing = 1) {
    auto t = knight(x, y, facing);
    const auto ids = combat::components::movement::player_controls(0);
    t.controller = combat::components::movement::Controller{
        .x_axis = ids.x_axis, .y_axis = ids.y_axis, .button = ids.button};
    return t;
}

// The computer's black knight, with its distances.
inline combat::components::spawn::UnitTemplate black_knight(std::int32_t x, std::int32_t y,
                                                            std::int8_t facing = -1) {
    auto t = knight(x, y, facing);
    t.ai = combat::components::ai::AiState{.name = "black_knight",
                                           .target = std::nullopt,
                                           .min_distance = 80,
                                           .max_distance = 100,
                                           .y_tolerance = 4};
    return t;
}

struct StepWorld {
    platform::ecs::World world;
    platform::ecs::Dispatcher dispatcher;

    // Every component type registered and every resource of the schedule present (empty
    // tables, the boundary of a terrain whose highest header value is 100).
    explicit StepWorld(unsigned workers = 1) : dispatcher(combat::build_dispatcher(workers)) {
        combat::prepare_world(world, combat::FightResources{});
    }

    // One logic step: the changes queued by the previous step, then every system once.
    void step() {
        world.maintain();
        dispatcher.dispatch(world);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    // A unit made from the template exactly as a spawn pool makes it, its components in place
    // at once (the world is maintained).
    platform::ecs::Entity add_unit(combat::components::spawn::UnitTemplate unit_template) {
        combat::components::spawn::SpawnPool pool;
        pool.unit_template = std::move(unit_template);
        pool.spawn(world.entities(), world.lazy());
        world.maintain();
        return world.entities().entity(*pool.spawned.begin());
    }

    // The entity's component, or null.
    template <class T>
    T* get(platform::ecs::Entity entity) {
        return world.storage<T>().get(entity);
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
