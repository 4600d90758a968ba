#pragma once
// The state systems of the fight.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"
#include "sprite_data.hpp"

namespace combat::systems::state {

// The thrown dagger: its unit kind and animation, and the tick of "throw_dagger" at whose end
// it leaves the hand (so that animation needs kThrowTick + 1 frames).
inline constexpr std::string_view kDaggerKind = "dagger";
inline constexpr std::string_view kDaggerAnimation = "fly";
inline constexpr std::uint32_t kThrowTick = 4;
inline constexpr std::int32_t kDaggerOffset = 5;  // from the thrower, in its facing
inline constexpr std::int32_t kDaggerSpeed = 20;  // pixels per step, in the thrower's facing

// "state_updater": ends timed actions and throws daggers.
struct StateUpdaterSystem {
    using Reads = std::tuple<::combat::components::movement::Position, ::animation::SpriteData>;
    using Writes = std::tuple<::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::state
