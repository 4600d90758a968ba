#include "combat/systems/animation.hpp"

namespace combat::systems::animation {

void AnimationSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void UpdateImageSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::animation
