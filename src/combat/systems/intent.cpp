#include "combat/systems/intent.hpp"

#include <array>
#include <cstdint>

#include "platform/ecs/join.hpp"
#include "platform/wrapping.hpp"

namespace combat::systems::intent {

using ::combat::components::direction::XAxis;
using ::combat::components::direction::YAxis;
using ::combat::components::intent::Intent;
using ::combat::components::movement::Controller;
using ::combat::components::state::AttackType;
using ::combat::components::state::DefendType;
using ::combat::components::state::State;
namespace ecs = platform::ecs;

namespace {

// With fire held: row by the stick's side relative to the facing (towards, none, away),
// column by the vertical axis (up, none, down).
const std::array<std::array<Intent, 3>, 3> kFireTable{{
    {Intent::Attack{AttackType::UpThrust}, Intent::Attack{AttackType::Swing},
     Intent::Attack{AttackType::Thrust}},
    {Intent::Attack{AttackType::Chop}, Intent::Idle{}, Intent::Defend{DefendType::Dodge}},
    {Intent::Attack{AttackType::ThrowDagger}, Intent::Attack{AttackType::BackSwing},
     Intent::Defend{DefendType::Block}},
}};

XAxis x_axis_of(std::int32_t x) {
    return x == 1 ? XAxis::Right : x == -1 ? XAxis::Left : XAxis::Centre;
}

YAxis y_axis_of(std::int32_t y) {
    return y == 1 ? YAxis::Down : y == -1 ? YAxis::Up : YAxis::Centre;
}

Intent intent_of(const Controller& c, std::int8_t facing) {
    if (c.x == 0 && c.y == 0) return Intent::Idle{};
    if (!c.fire) return Intent::Move{x_axis_of(c.x), y_axis_of(c.y)};
    // The product wraps like the 32-bit arithmetic it stands for.
    const std::int32_t m = platform::wrapping::mul(c.x, facing);
    if (m < -1 || m > 1 || c.y < -1 || c.y > 1) return Intent::Idle{};
    const std::int32_t row = 1 - m;       // 0 to 2, checked above
    const std::int32_t column = c.y + 1;  // 0 to 2
    return kFireTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace

void CommanderSystem::run(ecs::SystemData<Reads, Writes>& data) {
    for (auto [controller, state, intent] :
         ecs::join(data.read<Controller>(), data.read<State>(), data.write<Intent>())) {
        intent = intent_of(controller, state.direction);
    }
}

}  // namespace combat::systems::intent
