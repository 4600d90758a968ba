/*
 * Ends lives and the fight. EntityDeathSystem starts a Death action for units at zero or fewer
 * points and destroys units whose state updater has already turned Death into Dead;
 * CheckEndOfCombatSystem sets CombatDone once at most one MustLive unit remains.
 */
#include "combat/systems/health.hpp"

#include <cstdint>

#include "combat/components/direction.hpp"
#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"

namespace combat::systems::health {

using ::combat::components::direction::facing_to_x_axis;
using ::combat::components::direction::XAxis;
using ::combat::components::health::Health;
using ::combat::components::health::MustLive;
using ::combat::components::state::Action;
using ::combat::components::state::State;
namespace ecs = platform::ecs;

void EntityDeathSystem::run(ecs::SystemData<Reads, Writes>& data) {
    auto& entities = data.entities();
    for (auto [entity, health, state] :
         ecs::join(entities, data.read<Health>(), data.write<State>())) {
        // A unit already dying is left alone, so its Death animation, including a decapitation,
        // plays out.
        if (state.action.is<Action::Death>()) continue;
        if (state.action.is<Action::Dead>()) {
            if (auto done = entities.destroy(entity); !done) {
                platform::fatal("failed to delete entity", done.error());
            }
            continue;
        }
        if (health.points <= 0) {
            state.action = Action::Death{"death"};
            state.ticks = 0;
            // Dying units fall the other way.
            state.direction = facing_to_x_axis(state.direction) == XAxis::Left ? 1 : -1;
        }
    }
}

void CheckEndOfCombatSystem::run(ecs::SystemData<Reads, Writes>& data) {
    // Counts every MustLive component, whatever the unit's health.
    const auto knights = static_cast<std::int32_t>(data.read<MustLive>().size());
    if (knights <= 1) data.resource_mut<CombatDone>().value = true;
}

}  // namespace combat::systems::health
