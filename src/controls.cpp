/*
 * Builds the fixed key map of four players and keeps the axis and button state that presses and
 * releases of bound keys produce.
 */
#include "controls.hpp"

#include "combat/components/movement.hpp"
#include "platform/debug_form.hpp"
#include "platform/framework/keycodes.hpp"

using platform::framework::KeyCode;

namespace controls {

namespace keys = platform::framework::keys;

std::string debug_form(const ControlEffect& effect) {
    if (const auto* a = std::get_if<Axis>(&effect))
        return platform::debug::tuple("Axis", a->axis, a->positive);
    return platform::debug::tuple("Button", std::get<Button>(effect).button);
}

// Player k, counted from 0, gets the control ids of player_controls(k). std::map::emplace keeps
// the first binding of a key that appears twice.
KeyBindings create_key_bindings() {
    struct PlayerKeys {
        KeyCode up, down, left, right, button;
    };
    const PlayerKeys players[] = {
        {keys::Up, keys::Down, keys::Left, keys::Right, keys::Space},
        {keys::W, keys::S, keys::A, keys::D, keys::LeftControl},
        {keys::I, keys::K, keys::J, keys::L, keys::G},
        {keys::Numpad8, keys::Numpad5, keys::Numpad4, keys::Numpad6, keys::NumpadEnter},
    };
    KeyBindings bindings;
    std::uint8_t k = 0;
    for (const auto& p : players) {
        const combat::components::movement::ControlIds ids =
            combat::components::movement::player_controls(k);
        // Up and left push the axis the negative way.
        bindings.emplace(p.up, Axis{ids.y_axis, false});
        bindings.emplace(p.down, Axis{ids.y_axis, true});
        bindings.emplace(p.left, Axis{ids.x_axis, false});
        bindings.emplace(p.right, Axis{ids.x_axis, true});
        bindings.emplace(p.button, Button{ids.button});
        ++k;
    }
    return bindings;
}

// A release clears the axis only while it still points the released key's way, so releasing left
// while right is held keeps +1.
void ControlState::apply_effect(const ControlEffect& effect, bool started) {
    if (const auto* a = std::get_if<Axis>(&effect)) {
        AxisState& state = axes_[a->axis];
        if (started) {
            state.direction = a->positive ? 1.0f : -1.0f;
        } else if ((a->positive && state.direction > 0.0f) ||
                   (!a->positive && state.direction < 0.0f)) {
            state.direction = 0.0f;
        }
        return;
    }
    // operator[] creates the button's entry on first use.
    buttons_[std::get<Button>(effect).button].pressed = started;
}

// find does not add entries, so unknown axes read 0.0 and unknown buttons read false.
float ControlState::get_axis_raw(std::uint8_t axis) const {
    const auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second.direction;
}

bool ControlState::button_pressed(std::uint8_t button) const {
    const auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.pressed;
}

}  // namespace controls
