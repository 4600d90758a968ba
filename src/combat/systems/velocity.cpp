/*
 * Four walking systems share WalkingState.step and State.action. VelocitySystem turns a move
 * intent into a velocity by looking ahead in the unit's step tables, without advancing the step.
 * EntityCollisionSystem zeroes the parts of that velocity that would push a body into another
 * nearby body. ConfirmVelocitySystem then advances the walk cycle by what survived, or sets the
 * unit idle. MovementSystem adds whatever velocity is left to the position.
 */
#include "combat/systems/velocity.hpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/checked.hpp"
#include "platform/ecs/join.hpp"
#include "platform/wrapping.hpp"

namespace combat::systems::velocity {

namespace wrapping = platform::wrapping;
namespace checked = platform::checked;

namespace {

using components::collision::Body;
using components::collision::BoundingBox;
using components::intent::Intent;
using components::movement::Position;
using components::movement::Velocity;
using components::movement::WalkingState;
using components::state::Action;
using components::state::State;
using platform::ecs::join;

// Only idle and walking units get a walking velocity; any other action holds them still.
bool stands_or_walks(const Action& a) { return a.is<Action::Idle>() || a.is<Action::Move>(); }

// The row of a step table that serves an axis value: row 0 for -1, 1 for 0, 2 for 1.
const std::vector<files::Vector>& row(const std::vector<std::vector<files::Vector>>& table,
                                      std::int8_t axis) {
    // The signed add comes before the unsigned cast, so axis -1 maps to row 0 and axis 1 maps to
    // row 2.
    return checked::at(table, static_cast<std::uint64_t>(static_cast<std::int64_t>(axis) + 1));
}

}  // namespace

void VelocitySystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    for (auto [intent, state, velocity, walking] :
         join(data.read<Intent>(), data.write<State>(), data.write<Velocity>(),
              data.write<WalkingState>())) {
        // Any other action zeroes the velocity and leaves the walk step as it is.
        if (!stands_or_walks(state.action)) {
            velocity = {0, 0};
            continue;
        }
        const auto* move = intent.get_if<Intent::Move>();
        // No move intent, or one with both axes zero, stops the unit here; the action becomes
        // Idle, so ConfirmVelocitySystem skips it.
        if (move == nullptr || (move->x == 0 && move->y == 0)) {
            state.action = Action::Idle{};
            velocity = {0, 0};
            continue;
        }
        const std::int8_t x = move->x.value;
        const std::int8_t y = move->y.value;
        // The facing that the walk implies; walking away from it takes one step more.
        const std::int8_t facing = (x == -1 || x == 1) ? x : state.direction;
        // The move is recorded so that ConfirmVelocitySystem can see which axes were asked for.
        state.action = Action::Move{move->x, move->y};
        const auto& x_row = row(walking.x_steps, x);
        // The step is looked up one ahead of walking.step, wrapped to the x row's length; with
        // step 3 and a 4-entry row this is index 0.
        std::uint64_t i = checked::wrap(std::uint64_t{walking.step} + 1, x_row.size());
        // A walk against the current facing skips one more entry of the cycle.
        if (facing != state.direction) i = checked::wrap(i + 1, x_row.size());
        // The y row is indexed with the x row's index, so each y row must be at least as long as
        // the x rows.
        velocity.y = checked::at(row(walking.y_steps, y), i).j;
        // This index was already wrapped into the x row, so it is read without a further check.
        velocity.x = x_row[i].i;
    }
}

void EntityCollisionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    struct Obstacle {
        std::uint32_t index;
        std::int32_t y;
        BoundingBox bounds;
    };
    std::vector<Obstacle> obstacles;
    for (auto [entity, body, position] :
         join(data.entities(), data.read<Body>(), data.read<Position>())) {
        // Only bodies with bounds take part; their bounds are used as stored and are not offset by
        // the position.
        if (body.bounds) obstacles.push_back({entity.index, position.y, *body.bounds});
    }
    // With fewer than two bodies there is nothing to collide with.
    if (obstacles.size() < 2) return;

    auto& velocities = data.write<Velocity>();
    for (const Obstacle& a : obstacles) {
        // Bodies without a velocity still block others but are never stopped themselves.
        if (!velocities.has_index(a.index)) continue;
        Velocity& v = velocities.at_index(a.index);
        for (const Obstacle& b : obstacles) {
            if (v.x == 0 && v.y == 0) break;  // nothing left to cancel
            if (b.index == a.index) continue;
            // Bodies more than 20 pixels apart in y never block each other; y 100 and 125 are
            // skipped, 100 and 115 are tested.
            if (std::llabs(std::int64_t{a.y} - b.y) > 20) continue;
            // The mover's body where this step would take it (64-bit: no overflow).
            const std::int64_t ax = std::int64_t{a.bounds.x} + v.x;
            const std::int64_t ay = std::int64_t{a.bounds.y} + v.y;
            const std::int64_t aw = a.bounds.w, ah = a.bounds.h;
            const std::int64_t bx = b.bounds.x, by = b.bounds.y, bw = b.bounds.w, bh = b.bounds.h;
            // The overlap test is strict, so boxes that only touch do not collide: a at x 0 with
            // width 10 and b at x 10 fail 10 < 10.
            if (!(ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah)) continue;
            // Only the leading edge counts, each axis on its own.
            if ((v.x < 0 && bx <= ax && ax <= bx + bw) ||
                (v.x > 0 && bx <= ax + aw && ax + aw <= bx + bw))
                v.x = 0;
            // The y part is cancelled by the same leading-edge rule, independently of x; later
            // bodies are tested against the reduced velocity.
            if ((v.y < 0 && by <= ay && ay <= by + bh) ||
                (v.y > 0 && by <= ay + ah && ay + ah <= by + bh))
                v.y = 0;
        }
    }
}

void ConfirmVelocitySystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    for (auto [state, walking, velocity] :
         join(data.write<State>(), data.write<WalkingState>(), data.read<Velocity>())) {
        // Units that VelocitySystem set idle, or that are in any other action, are skipped.
        const auto* move = state.action.get_if<Action::Move>();
        if (move == nullptr) continue;
        const std::int8_t x = move->x.value;
        const std::int8_t y = move->y.value;
        // The x step at the current, not yet advanced, walk step: a non-zero value means the walk
        // wanted sideways motion there.
        const std::int32_t wanted = checked::at(row(walking.x_steps, x), walking.step).i;
        const bool slides = y != 0 && velocity.y != 0;
        const std::vector<files::Vector>* advance_on = nullptr;
        if (wanted != 0 && velocity.x == 0) {
            // The sideways part was cancelled: only a vertical walk goes on.
            if (slides) advance_on = &row(walking.x_steps, 0);
        } else if (x != 0) {
            // The sideways motion survived, or none was wanted at this step, so the cycle goes on
            // along the x row.
            advance_on = &row(walking.x_steps, x);
        } else if (slides) {
            // A purely vertical walk whose y motion survived goes on along the middle row.
            advance_on = &row(walking.x_steps, 0);
        }
        if (advance_on != nullptr) {
            // The wrapped value is less than the row's size, so it fits back into the 32-bit step.
            walking.step = static_cast<std::uint32_t>(
                checked::wrap(std::uint64_t{walking.step} + 1, advance_on->size()));
        } else {
            // Stopped: the velocity stays and is still applied in this step; the cycle
            // continues from here at the next walk.
            state.action = Action::Idle{};
        }
    }
}

void MovementSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    for (auto [velocity, position] : join(data.read<Velocity>(), data.write<Position>())) {
        // Both axes are added with platform::wrapping's add.
        position.x = wrapping::add(position.x, velocity.x);
        position.y = wrapping::add(position.y, velocity.y);
    }
}

}  // namespace combat::systems::velocity
