#pragma once
// The component types of a fight.

#include "platform/ecs/world.hpp"

namespace combat::components {

// Registers the 19 combat component types, in a fixed order.
void register_components(platform::ecs::World& world);

}  // namespace combat::components
