/*
 * Turns each idle or walking unit to face the side its Move intent points to; a Centre x leaves
 * the facing as it was, and any other action or intent leaves it locked.
 */
#include "combat/systems/direction.hpp"

#include "platform/ecs/join.hpp"

namespace combat::systems::direction {

using ::combat::components::direction::XAxis;
using ::combat::components::intent::Intent;
using ::combat::components::state::Action;
using ::combat::components::state::State;
namespace ecs = platform::ecs;

void PlayerDirectionSystem::run(ecs::SystemData<Reads, Writes>& data) {
    for (auto [intent, state] : ecs::join(data.read<Intent>(), data.write<State>())) {
        if (!state.action.is<Action::Idle>() && !state.action.is<Action::Move>()) continue;
        const auto* move = intent.get_if<Intent::Move>();
        if (move == nullptr) continue;
        if (move->x == XAxis::Left) {
            state.direction = -1;
        } else if (move->x == XAxis::Right) {
            state.direction = 1;
        }
    }
}

}  // namespace combat::systems::direction
