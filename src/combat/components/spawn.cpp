/*
 * Builds spawn pools from a unit kind and one point, fills in the unit template's draw, palette
 * and walking steps, and turns the template into units. `spawn` creates each entity at once
 * through `Entities`, but queues every component through `LazyUpdate`, so the units only gain
 * their components when that queue is applied. Each unit's index goes into `spawned`, and each
 * unit takes one from `remaining`. `spawn` reads the template as it stands when called, so the
 * setters only shape units spawned after them.
 */
#include "combat/components/spawn.hpp"

#include <algorithm>
#include <utility>

#include "combat/components/animation.hpp"
#include "combat/components/collision.hpp"
#include "combat/components/daggers.hpp"
#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/intent.hpp"
#include "components/draw.hpp"
#include "platform/ecs/world.hpp"

namespace combat::components::spawn {

SpawnPool SpawnPool::create(std::string unit_kind, std::int32_t x, std::int32_t y,
                            std::int8_t facing) {
    SpawnPool pool;
    pool.unit_template.unit_type = std::move(unit_kind);
    // The coordinates and facing only go into `points`; the template's position and its State
    // facing keep their defaults.
    pool.points.push_back({x, y, facing});
    return pool;
}

void SpawnPool::set_draw(const std::vector<files::SpriteImage>& images, std::string animation,
                         std::int8_t direction) {
    unit_template.draw = draw::Draw{images, std::move(animation), direction};
}

void SpawnPool::set_palette(std::string name, const std::vector<draw::Rgba>& colours) {
    unit_template.palette = draw::Palette{std::move(name), colours};
}

// The by-value parameter lets the two axis tables be moved in rather than copied element by
// element.
void SpawnPool::set_walking_steps(files::StepDistance steps) {
    unit_template.walking_state.x_steps = std::move(steps.x_axis);
    unit_template.walking_state.y_steps = std::move(steps.y_axis);
}

void SpawnPool::spawn(platform::ecs::Entities& entities, platform::ecs::LazyUpdate& lazy) {
    // Free slots are `max_alive` minus the indices still counted, clamped at 0 so that a `spawned`
    // set larger than `max_alive` cannot wrap the unsigned subtraction. Example: `max_alive` 3,
    // one index in `spawned`, `remaining` 5 gives room 2 and n 2.
    const std::uint64_t room = max_alive > spawned.size() ? max_alive - spawned.size() : 0;
    const std::uint64_t n = std::min(remaining, room);
    const UnitTemplate& t = unit_template;
    // Because n ≤ `remaining`, the decrement in each pass never takes `remaining` below zero.
    for (std::uint64_t k = 0; k < n; ++k) {
        const platform::ecs::Entity unit = entities.create();
        lazy.insert(unit, identity::UnitType{t.unit_type});
        lazy.insert(unit, t.position);
        lazy.insert(unit, intent::Intent{intent::Intent::Idle{}});
        lazy.insert(unit, t.walking_state);
        lazy.insert(unit, movement::Velocity{0, 0});
        lazy.insert(unit, animation::AnimationState{0});
        lazy.insert(unit, ::components::draw::RenderOrder{0});
        lazy.insert(unit, t.draw);
        lazy.insert(unit, t.palette);
        lazy.insert(unit, t.state);
        lazy.insert(unit, health::Health{});
        lazy.insert(unit, collision::Body{});
        lazy.insert(unit, collision::Weapon{});
        lazy.insert(unit, daggers::DaggersInventory{});
        // A controller takes precedence over an AI state, so a unit gets at most one of the two,
        // and neither when the template has neither.
        if (t.controller) {
            lazy.insert(unit, *t.controller);
        } else if (t.ai) {
            lazy.insert(unit, *t.ai);
        }
        spawned.insert(unit.index);
        --remaining;
    }
}

}  // namespace combat::components::spawn
