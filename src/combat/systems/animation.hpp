#pragma once
// The animation systems of the fight.

#include <string>
#include <tuple>
#include <unordered_map>

#include "combat/components/animation.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"
#include "sprite_data.hpp"

namespace combat::systems::animation {

// Action -> the name of the animation that shows it, which is also the name its damage is
// looked up by. Built once, on first use, and never changed. Move { Centre, Centre } and
// Hit(Chopped) have no entry: nothing produces them.
const std::unordered_map<::combat::components::state::Action, std::string>& ACTION_TO_ANIMATION();

// The animation name of an action, or null when the table has none.
const std::string* animation_of(const ::combat::components::state::Action& action);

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
