#pragma once
// Spawners: entities that create units from a template.
//
// A pool creates up to `max_alive` units at a time and `remaining` in all; it remembers the
// units it made by entity index until they no longer count as alive. Created units are live
// at once but receive their components through the lazy-update queue, at the next
// maintenance.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/components/ai.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "files/animation.hpp"
#include "files/movement.hpp"
#include "platform/ecs/entity.hpp"
#include "platform/ecs/lazy_update.hpp"

namespace combat::components::spawn {

// The component values that every unit of a pool receives.
struct UnitTemplate {
    std::string unit_type = "knight";  // the unit kind, given to the unit as its UnitType
    state::State state;                // Entrance, length 0, ticks 0, facing 1
    draw::Palette palette;
    draw::Draw draw;
    movement::WalkingState walking_state;
    std::optional<ai::AiState> ai;  // only used when there is no controller
    movement::Position position;
    std::optional<movement::Controller> controller;

    friend bool operator==(const UnitTemplate&, const UnitTemplate&) = default;
};

struct SpawnPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int8_t facing = 1;

    friend bool operator==(SpawnPoint, SpawnPoint) = default;
};

struct SpawnPool {
    UnitTemplate unit_template;
    std::uint64_t remaining = 1;      // units still to be spawned
    std::uint64_t max_alive = 1;      // the most units of this pool counted alive at once
    std::set<std::uint32_t> spawned;  // indices of the units still counted alive
    std::vector<SpawnPoint> points;   // where the pool was placed; no rule reads them

    // The default pool for a unit kind with one spawn point. The template's position stays
    // (0, 0) and its facing 1 until the caller sets them.
    static SpawnPool create(std::string unit_kind, std::int32_t x, std::int32_t y,
                            std::int8_t facing);

    void set_draw(const std::vector<files::SpriteImage>& images, std::string animation,
                  std::int8_t direction);
    void set_palette(std::string name, const std::vector<draw::Rgba>& colours);
    void set_walking_steps(files::StepDistance steps);

    // Creates as many units as the pool may have alive, at most `remaining`, and queues
    // their components.
    void spawn(platform::ecs::Entities& entities, platform::ecs::LazyUpdate& lazy);

    friend bool operator==(const SpawnPool&, const SpawnPool&) = default;
};

}  // namespace combat::components::spawn
