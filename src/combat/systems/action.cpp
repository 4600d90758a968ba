/*
 * Turns each unit's intent into a new action, but only for units that are idle or walking; units
 * busy with any other action ignore their intent this step. A dagger throw takes one dagger from
 * the unit's inventory.
 */
#include "combat/systems/action.hpp"

#include <utility>

#include "platform/ecs/join.hpp"

namespace combat::systems::action {

using ::combat::components::daggers::DaggersInventory;
using ::combat::components::intent::Intent;
using ::combat::components::state::Action;
using ::combat::components::state::AttackType;
using ::combat::components::state::State;
namespace ecs = platform::ecs;

namespace {

// Resetting length and ticks makes the new action start from its first step.
void start(State& state, Action action) {
    state.action = std::move(action);
    state.length = 0;
    state.ticks = 0;
}

}  // namespace

void ActionSystem::run(ecs::SystemData<Reads, Writes>& data) {
    for (auto [intent, state, daggers] : ecs::join(data.read<Intent>(), data.write<State>(),
                                                   ecs::maybe(data.write<DaggersInventory>()))) {
        // Any action other than Idle or Move runs on untouched, whatever the intent.
        if (!state.action.is<Action::Idle>() && !state.action.is<Action::Move>()) continue;
        if (const auto* defend = intent.get_if<Intent::Defend>()) {
            start(state, Action::Defend{defend->type});
        } else if (const auto* attack = intent.get_if<Intent::Attack>()) {
            if (attack->type == AttackType::ThrowDagger) {
                // A unit with no inventory or no daggers keeps its current action instead of
                // throwing, and loses nothing.
                if (daggers == nullptr || daggers->count == 0) continue;
                --daggers->count;
            }
            start(state, Action::Attack{attack->type});
        }
    }
}

}  // namespace combat::systems::action
