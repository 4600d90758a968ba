/*
 * Advances each unit's action timer, ending timed actions once their length is reached, turning
 * Death into Dead and clearing a defence after one step. At the throw tick of a ThrowDagger attack
 * it creates a dagger entity whose components are queued through the lazy updater.
 */
#include "combat/systems/state.hpp"

#include <string>

#include "combat/components/collision.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/identity.hpp"
#include "components/draw.hpp"
#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"
#include "platform/wrapping.hpp"

namespace combat::systems::state {

namespace wrapping = platform::wrapping;

namespace {

using components::collision::Weapon;
using components::draw::Draw;
using components::identity::UnitType;
using components::movement::Position;
using components::movement::Velocity;
using components::state::Action;
using components::state::AttackType;
using components::state::State;
using platform::ecs::join;

// The first frame of the dagger's flight, or a fatal stop without it.
const std::vector<files::SpriteImage>& dagger_images(const ::animation::SpriteData& sprites) {
    // Looks up the dagger kind, then its animation, then the first frame; a miss at any level, or
    // an animation with no frames, stops the program.
    const auto kind = sprites.find(std::string(kDaggerKind));
    if (kind != sprites.end()) {
        const auto fly = kind->second.find(std::string(kDaggerAnimation));
        if (fly != kind->second.end() && !fly->second.frames.empty()) {
            return fly->second.frames.front().images;
        }
    }
    platform::fatal("dagger entity yaml not loaded");
}

void throw_dagger(
    platform::ecs::SystemData<StateUpdaterSystem::Reads, StateUpdaterSystem::Writes>& data,
    const State& thrower, const Position& from) {
    auto& lazy = data.lazy();
    // The dagger gets no State, so ResolveCollisionsSystem deals it fixed damage and deletes it on
    // first contact, and OutOfBoundsSystem removes it once it flies off. Its empty Weapon is
    // filled by UpdateBoundingBoxesSystem from the Collider images in its Draw.
    const platform::ecs::Entity dagger = data.entities().create();
    const std::int32_t dir = thrower.direction;
    // The offset and the speed are multiplied by the facing, so the dagger starts on the thrower's
    // front side and flies that way.
    lazy.insert(dagger, Position{wrapping::add(from.x, wrapping::mul(kDaggerOffset, dir)), from.y});
    lazy.insert(dagger, ::components::draw::RenderOrder{0});
    lazy.insert(dagger, Velocity{wrapping::mul(kDaggerSpeed, dir), 0});
    const auto& images = dagger_images(data.resource<::animation::SpriteData>());
    lazy.insert(dagger, UnitType{std::string(kDaggerKind)});
    lazy.insert(dagger, Draw{images, std::string(kDaggerAnimation), thrower.direction});
    lazy.insert(dagger, Weapon{});
}

}  // namespace

void StateUpdaterSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    const Action throwing = Action::Attack{AttackType::ThrowDagger};
    const auto& positions = data.read<Position>();
    // Units without a Position still have their timers advanced but cannot throw.
    for (auto [state, position] : join(data.write<State>(), platform::ecs::maybe(positions))) {
        // Tested before ticks is incremented, so the throw happens once, on the step that begins
        // with ticks equal to kThrowTick.
        if (position != nullptr && state.ticks == kThrowTick && state.action == throwing) {
            throw_dagger(data, state, *position);
        }
        switch (state.action.tag()) {
            case Action::Tag::Attack:
            case Action::Tag::AttackRecovery:
            case Action::Tag::Hit:
            case Action::Tag::Entrance:
            case Action::Tag::Death:
                ++state.ticks;
                // ticks >= 2: a reaction started late in a step keeps the last action's
                // length until the next step, which must not end it at once.
                if (state.ticks >= 2 && state.ticks == state.length && state.length != 0) {
                    if (state.action.is<Action::Death>()) {
                        state.action = Action::Dead{};
                    } else {
                        state.action = Action::Idle{};
                    }
                }
                break;
            case Action::Tag::Defend:
                // A defence lasts until the next run, whatever its ticks.
                state.action = Action::Idle{};
                break;
            default:  // Idle, Move, Dead are not timed
                break;
        }
    }
}

}  // namespace combat::systems::state
