#pragma once
// The animation systems of the fight.

#include <tuple>

#include "combat/components/animation.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"
#include "sprite_data.hpp"

namespace combat::systems::animation {

// "animation": chooses each unit's animation and frame.
struct AnimationSystem {
    using Reads = std::tuple<::combat::components::movement::WalkingState,
                             ::combat::components::state::State>;
    using Writes = std::tuple<::combat::components::animation::AnimationState,
                              ::combat::components::draw::Draw>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "update_image": puts the current frame's sprite parts into Draw.
struct UpdateImageSystem {
    using Reads =
        std::tuple<::animation::SpriteData, ::combat::components::animation::AnimationState,
                   ::combat::components::identity::UnitType>;
    using Writes = std::tuple<::combat::components::draw::Draw, ::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::animation
