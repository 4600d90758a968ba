/*
 * Drives the computer opponent in three stages: each AI unit without a target takes the first
 * controlled entity; then each one picks an intent from its offset to that target and two rolls;
 * then a walking one is turned to face the target. The schedule runs them in that order, so the
 * intent read by AiDirectionSystem is the one chosen this step.
 */
#include "combat/systems/ai.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "combat/random.hpp"
#include "platform/ecs/join.hpp"
#include "platform/wrapping.hpp"

namespace combat::systems::ai {

using ::combat::components::ai::AiState;
using ::combat::components::daggers::DaggersInventory;
using ::combat::components::direction::XAxis;
using ::combat::components::direction::YAxis;
using ::combat::components::intent::Intent;
using ::combat::components::movement::Controller;
using ::combat::components::movement::Position;
using ::combat::components::state::Action;
using ::combat::components::state::AttackType;
using ::combat::components::state::DefendType;
using ::combat::components::state::State;
namespace ecs = platform::ecs;

namespace {

// Rolls below this start a defence or a walk.
constexpr std::uint32_t kChance = 20;
// A defence needs the unit less than this far right of its attacker (no limit to its left).
constexpr std::int32_t kDefenceReach = 121;

// Widened to 64 bits so the magnitude of the most negative 32-bit value does not overflow.
std::int64_t magnitude(std::int32_t v) { return std::llabs(std::int64_t{v}); }

struct Target {
    const Position& position;
    const State& state;
};

// Checks run in a fixed order: vertical alignment first, then a defence roll, then a walk roll,
// then an attack chosen by horizontal distance. Scripted rolls are consumed in that order.
Intent choose(const AiState& ai, const Position& own, const State& own_state,
              const DaggersInventory& daggers, const Target& target) {
    // Differences of positions wrap like the 32-bit arithmetic they stand for.
    const std::int32_t dx = platform::wrapping::sub(own.x, target.position.x);
    const std::int32_t dy = platform::wrapping::sub(own.y, target.position.y);
    const std::int64_t adx = magnitude(dx);

    XAxis xd = XAxis::Centre;
    // dx is own x minus target x. With min_distance 50, own x 130 and target x 100, dx is 30, so
    // the unit walks Right, away; inside the band it stays Centre.
    if (adx < ai.min_distance) {
        xd = dx >= 0 ? XAxis::Right : XAxis::Left;  // too close: away from the target
    } else if (adx > ai.max_distance) {
        xd = dx < 0 ? XAxis::Right : XAxis::Left;  // too far: towards it
    }
    // Out of line vertically it always walks, with no roll: Down when its y is below the target's,
    // else Up.
    if (magnitude(dy) > ai.y_tolerance) {
        return Intent::Move{xd, dy <= 0 ? YAxis::Down : YAxis::Up};
    }

    // Drawn whenever the unit is in line, even when the other conditions then fail.
    const std::uint32_t defence = random::roll();
    // The unit must face the other way from its target; a negative dx (unit left of the attacker)
    // always passes the reach test. Only a chop or a swing is answered.
    if (defence < kChance && own_state.direction != target.state.direction && dx < kDefenceReach) {
        if (const auto* attack = target.state.action.get_if<Action::Attack>()) {
            if (attack->type == AttackType::Chop) return Intent::Defend{DefendType::Dodge};
            if (attack->type == AttackType::Swing) return Intent::Defend{DefendType::Block};
        }
    }

    // Otherwise a second roll under kChance walks along x only.
    if (random::roll() < kChance) return Intent::Move{xd, YAxis::Centre};

    const bool has_dagger = daggers.count > 0;
    // Distance bands: up to 90 swing, 91 to 95 chop, 96 to 100 dagger if any else thrust, beyond
    // 100 dagger if any else a walk.
    if (adx <= 90) return Intent::Attack{AttackType::Swing};
    if (adx <= 95) return Intent::Attack{AttackType::Chop};
    if (adx <= 100)
        return Intent::Attack{has_dagger ? AttackType::ThrowDagger : AttackType::Thrust};
    if (has_dagger) return Intent::Attack{AttackType::ThrowDagger};
    return Intent::Move{xd, YAxis::Centre};
}

}  // namespace

void SetAiTargetSystem::run(ecs::SystemData<Reads, Writes>& data) {
    const auto& entities = data.entities();
    const auto& controllers = data.read<Controller>();
    for (auto [ai] : ecs::join(data.write<AiState>())) {
        // A target once set is kept on later steps.
        if (ai.target) continue;
        // Takes the first entity with a Controller in join order; with none, the target stays
        // empty.
        for (auto [player, controller] : ecs::join(entities, controllers)) {
            // Only restricts the join to controlled entities.
            static_cast<void>(controller);
            ai.target = player;
            break;
        }
    }
}

void BlackKnightAiSystem::run(ecs::SystemData<Reads, Writes>& data) {
    const auto& positions = data.read<Position>();
    const auto& states = data.read<State>();
    for (auto [ai, position, state, daggers, intent] :
         ecs::join(data.read<AiState>(), positions, states, data.read<DaggersInventory>(),
                   data.write<Intent>())) {
        // An empty target, or one lacking Position or State, leaves the unit idle.
        const Position* target_position = ai.target ? positions.get(*ai.target) : nullptr;
        const State* target_state = ai.target ? states.get(*ai.target) : nullptr;
        if (target_position == nullptr || target_state == nullptr) {
            intent = Intent::Idle{};
            continue;
        }
        intent = choose(ai, position, state, daggers, Target{*target_position, *target_state});
    }
}

void AiDirectionSystem::run(ecs::SystemData<Reads, Writes>& data) {
    const auto& positions = data.read<Position>();
    for (auto [state, intent, ai, position] :
         ecs::join(data.write<State>(), data.read<Intent>(), data.read<AiState>(), positions)) {
        if (!state.action.is<Action::Idle>() && !state.action.is<Action::Move>()) continue;
        if (!intent.is<Intent::Move>() || !ai.target) continue;
        const Position* target = positions.get(*ai.target);
        if (target == nullptr) continue;
        // Faces +1 when the target lies to its right, otherwise -1, including at equal x.
        state.direction = platform::wrapping::sub(position.x, target->x) < 0 ? 1 : -1;
    }
}

}  // namespace combat::systems::ai
