/*
 * Picks each unit's animation and frame from its action, then turns that into the sprite parts to
 * draw and the step count of the animation shown. The action-to-name table maps every action a
 * unit can show to the name used in SpriteData; a name the table lacks, or one a known unit kind
 * lacks in its animation file, stops the program. AnimationSystem writes Draw's animation name and
 * AnimationState's frame, which UpdateImageSystem reads later in the same step.
 */
#include "combat/systems/animation.hpp"

#include <cstdint>

#include "platform/checked.hpp"
#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"

namespace combat::systems::animation {

namespace checked = platform::checked;

namespace {

using components::animation::AnimationState;
using components::direction::XAxis;
using components::direction::YAxis;
using components::draw::Draw;
using components::identity::UnitType;
using components::movement::WalkingState;
using components::state::Action;
using components::state::AttackType;
using components::state::DefendType;
using components::state::HitType;
using components::state::State;
using platform::ecs::join;

}  // namespace

// All six walking moves share "walk"; Death is keyed by its name, so only "death" and "decapitate"
// map.
const std::unordered_map<Action, std::string>& ACTION_TO_ANIMATION() {
    static const std::unordered_map<Action, std::string> table{
        {Action::Idle{}, "idle"},
        {Action::Hit{HitType::Sliced}, "hit"},
        {Action::Move{XAxis::Centre, YAxis::Up}, "up"},
        {Action::Move{XAxis::Centre, YAxis::Down}, "down"},
        {Action::Move{XAxis::Left, YAxis::Centre}, "walk"},
        {Action::Move{XAxis::Right, YAxis::Centre}, "walk"},
        {Action::Move{XAxis::Left, YAxis::Up}, "walk"},
        {Action::Move{XAxis::Right, YAxis::Up}, "walk"},
        {Action::Move{XAxis::Left, YAxis::Down}, "walk"},
        {Action::Move{XAxis::Right, YAxis::Down}, "walk"},
        {Action::Attack{AttackType::BackSwing}, "back_swing"},
        {Action::Attack{AttackType::Chop}, "chop"},
        {Action::Attack{AttackType::Swing}, "swing"},
        {Action::Attack{AttackType::ThrowDagger}, "throw_dagger"},
        {Action::Attack{AttackType::Thrust}, "thrust"},
        {Action::Attack{AttackType::UpThrust}, "up_thrust"},
        {Action::AttackRecovery{}, "recovery"},
        {Action::Defend{DefendType::Block}, "block"},
        {Action::Defend{DefendType::Dodge}, "dodge"},
        {Action::Death{"death"}, "death"},
        {Action::Death{"decapitate"}, "decapitate"},
        {Action::Dead{}, "dead"},
        {Action::Entrance{}, "entrance"},
    };
    // Initialised once on first call; later calls return the same table.
    return table;
}

const std::string* animation_of(const Action& action) {
    const auto& table = ACTION_TO_ANIMATION();
    const auto it = table.find(action);
    // The pointer refers into the static table and stays valid for the rest of the run.
    return it == table.end() ? nullptr : &it->second;
}

void AnimationSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    for (auto [walking, state, animation, draw] :
         join(data.read<WalkingState>(), data.read<State>(), data.write<AnimationState>(),
              data.write<Draw>())) {
        // Idle, Defend and Dead hold frame 0, a walk follows the walking step, and every other
        // action uses its tick count.
        switch (state.action.tag()) {
            case Action::Tag::Idle:
            case Action::Tag::Defend:
            case Action::Tag::Dead:
                animation.frame = 0;
                break;
            case Action::Tag::Move:
                animation.frame = walking.step;
                break;
            default:  // the timed actions show the step they have reached
                animation.frame = state.ticks;
                break;
        }
        const std::string* name = animation_of(state.action);
        // An action without a table entry is a fatal stop.
        if (name == nullptr) platform::fatal("animation not found in ACTION_TO_ANIMATION");
        draw.animation = *name;
    }
}

void UpdateImageSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    const auto& sprites = data.resource<::animation::SpriteData>();
    for (auto [draw, animation, unit, state] : join(data.write<Draw>(), data.read<AnimationState>(),
                                                    data.read<UnitType>(), data.write<State>())) {
        // A unit kind missing from SpriteData is skipped, so its Draw keeps whatever it held.
        const auto kind = sprites.find(unit.name);
        if (kind == sprites.end()) continue;  // a kind without animations keeps its picture
        const auto found = kind->second.find(draw.animation);
        // A kind that is present but lacks this animation is a fatal stop.
        if (found == kind->second.end()) platform::fatal(draw.animation + " not found in yaml");
        const files::Animation& a = found->second;
        std::uint64_t shown = animation.frame;
        // With an order list, the frame indexes that list and its entry picks the picture: for
        // order [0, 1, 1, 2], frame 2 gives entry 1 and so frames[1]. A negative entry is handed
        // to checked::out_of_range with the frame count.
        if (a.order) {
            const std::int32_t entry = checked::at(*a.order, animation.frame);
            if (entry < 0) checked::out_of_range(a.frames.size(), entry);
            shown = static_cast<std::uint64_t>(entry);
        }
        // Bounds-checked lookup of the picture to show.
        draw.images = checked::at(a.frames, shown).images;
        draw.direction = state.direction;
        // The step count is the order list's length when there is one: 4 in the example above,
        // though only 3 pictures exist.
        state.length = static_cast<std::uint32_t>(a.order ? a.order->size() : a.frames.size());
    }
}

}  // namespace combat::systems::animation
