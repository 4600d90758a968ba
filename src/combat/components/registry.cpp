/*
 * Gives the ECS world a storage for each component a fight's entities carry, with one
 * register_component call per type. All the types but one come from combat::components;
 * RenderOrder comes from the top-level components namespace, through its own draw header.
 */
#include "combat/components/registry.hpp"

#include "combat/components/ai.hpp"
#include "combat/components/animation.hpp"
#include "combat/components/collision.hpp"
#include "combat/components/daggers.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/spawn.hpp"
#include "combat/components/state.hpp"
#include "components/draw.hpp"

namespace combat::components {

// A new component type needs a line here and its header include above, and the count of 19 in the
// header follows this list.
void register_components(platform::ecs::World& world) {
    world.register_component<combat::components::ai::AiState>();
    world.register_component<combat::components::animation::AnimationState>();
    world.register_component<combat::components::collision::Body>();
    world.register_component<combat::components::collision::Collided>();
    world.register_component<combat::components::movement::Controller>();
    world.register_component<combat::components::daggers::DaggersInventory>();
    world.register_component<combat::components::draw::Draw>();
    world.register_component<combat::components::health::Health>();
    world.register_component<combat::components::intent::Intent>();
    world.register_component<combat::components::health::MustLive>();
    world.register_component<combat::components::draw::Palette>();
    world.register_component<combat::components::movement::Position>();
    // The leading :: is needed because, inside combat::components, a plain components::draw would
    // look in combat::components::draw, which does not hold RenderOrder.
    world.register_component<::components::draw::RenderOrder>();
    world.register_component<combat::components::state::State>();
    world.register_component<combat::components::spawn::SpawnPool>();
    world.register_component<combat::components::identity::UnitType>();
    world.register_component<combat::components::movement::Velocity>();
    world.register_component<combat::components::movement::WalkingState>();
    world.register_component<combat::components::collision::Weapon>();
}

}  // namespace combat::components
