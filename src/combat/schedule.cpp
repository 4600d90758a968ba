/*
 * Builds the fight's dispatcher from named systems and the names each must wait for, sets the
 * live-entity count from which the pool is used, and sizes that pool. The worker count comes from
 * HARROWMEREFEN_WORKERS or the processor count, decided once per process and shared by every later
 * build_dispatcher() call.
 */
#include "combat/schedule.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "combat/systems/action.hpp"
#include "combat/systems/ai.hpp"
#include "combat/systems/animation.hpp"
#include "combat/systems/boundary.hpp"
#include "combat/systems/collision.hpp"
#include "combat/systems/direction.hpp"
#include "combat/systems/draw.hpp"
#include "combat/systems/health.hpp"
#include "combat/systems/intent.hpp"
#include "combat/systems/out_of_bounds.hpp"
#include "combat/systems/spawn.hpp"
#include "combat/systems/state.hpp"
#include "combat/systems/velocity.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"
#include "platform/number.hpp"

namespace combat {

// A system starts only after every name in its list has finished; commander, set_ai_target and
// out_of_bounds have none and can start at once. Intent, direction and action come before
// velocity, whose boundary and entity-collision passes both feed confirm_velocity. Animation,
// bounding boxes and collisions follow movement in a chain. state_updater and
// sort_render_by_y_position both wait only for resolve_collisions, so no order between them is
// fixed. Reordering a list changes which results a system sees in the same step.
platform::ecs::DispatcherBuilder schedule() {
    platform::ecs::DispatcherBuilder builder;
    builder.add(systems::intent::CommanderSystem{}, "commander", {})
        .add(systems::direction::PlayerDirectionSystem{}, "player_direction", {"commander"})
        .add(systems::ai::SetAiTargetSystem{}, "set_ai_target", {})
        .add(systems::ai::BlackKnightAiSystem{}, "black_knight_ai", {"set_ai_target"})
        .add(systems::ai::AiDirectionSystem{}, "ai_direction", {"black_knight_ai"})
        .add(systems::action::ActionSystem{}, "action", {"player_direction", "ai_direction"})
        .add(systems::health::EntityDeathSystem{}, "entity_death", {"action"})
        .add(systems::spawn::DestroySpawnPoolSystem{}, "destroy_spawn_pool", {"entity_death"})
        .add(systems::health::CheckEndOfCombatSystem{}, "check_end_of_combat",
             {"destroy_spawn_pool"})
        .add(systems::spawn::SpawnControlSystem{}, "spawn_control",
             {"entity_death", "destroy_spawn_pool"})
        .add(systems::velocity::VelocitySystem{}, "velocity", {"player_direction", "ai_direction"})
        .add(systems::velocity::EntityCollisionSystem{}, "entity_collision", {"velocity"})
        .add(systems::boundary::RestrictMovementToBoundarySystem{}, "restrict_movement_to_boundary",
             {"velocity"})
        .add(systems::velocity::ConfirmVelocitySystem{}, "confirm_velocity",
             {"restrict_movement_to_boundary", "entity_collision"})
        .add(systems::velocity::MovementSystem{}, "movement", {"confirm_velocity"})
        .add(systems::animation::AnimationSystem{}, "animation", {"movement"})
        .add(systems::animation::UpdateImageSystem{}, "update_image", {"animation"})
        .add(systems::collision::UpdateBoundingBoxesSystem{}, "update_bounding_boxes",
             {"update_image"})
        .add(systems::collision::CheckCollisionsSystem{}, "check_collisions",
             {"update_bounding_boxes"})
        .add(systems::collision::ResolveCollisionsSystem{}, "resolve_collisions",
             {"check_collisions"})
        .add(systems::state::StateUpdaterSystem{}, "state_updater", {"resolve_collisions"})
        .add(systems::draw::SortRenderByYPositionSystem{}, "sort_render_by_y_position",
             {"resolve_collisions"})
        .add(systems::out_of_bounds::OutOfBoundsSystem{}, "out_of_bounds", {});
    // Returned unbuilt so each caller picks its own worker count.
    return builder;
}

platform::ecs::Dispatcher build_dispatcher() { return build_dispatcher(default_workers()); }

platform::ecs::Dispatcher build_dispatcher(unsigned workers) {
    auto dispatcher = schedule().build(workers);
    // Below kParallelFrom live entities the built dispatcher keeps everything on the calling
    // thread.
    dispatcher.set_parallel_from(kParallelFrom);
    return dispatcher;
}

unsigned default_workers() {
    // A function-local static: the lambda runs once, on the first call, even if several threads
    // call at the same time, so the variable is never read again.
    static const unsigned workers = [] {
        const char* setting = std::getenv("HARROWMEREFEN_WORKERS");
        return workers_from(setting != nullptr ? std::optional<std::string_view>(setting)
                                               : std::nullopt);
    }();
    return workers;
}

unsigned workers_from(std::optional<std::string_view> setting) {
    // Unset: one worker per logical processor.
    if (!setting) return platform::ecs::logical_processors();
    const auto workers = platform::parse_unsigned<unsigned>(*setting);
    // Rejects text that does not parse, zero, and anything above kMaxWorkers: "8" gives 8, while
    // "0", "257" or "four" stop the program with the value quoted.
    if (!workers || *workers == 0 || *workers > kMaxWorkers) {
        platform::fatal("HARROWMEREFEN_WORKERS must be a whole number from 1 to " +
                        std::to_string(kMaxWorkers) + ", not " + platform::debug::quote(*setting));
    }
    return *workers;
}

}  // namespace combat
