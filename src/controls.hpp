#pragma once
// Key bindings and the control table. Each player's keys drive the control ids that the
// player owns (combat::components::movement::player_controls); up and left are negative.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/framework/events.hpp"

namespace controls {

struct Axis {
    std::uint8_t axis;
    bool positive;
    friend bool operator==(const Axis&, const Axis&) = default;
};

struct Button {
    std::uint8_t button;
    friend bool operator==(const Button&, const Button&) = default;
};

// What a bound key does: pushes an axis one way, or holds a button.
using ControlEffect = std::variant<Axis, Button>;
std::string debug_form(const ControlEffect& effect);

// What a scene's input receives, always with a started flag.
struct EffectEvent {
    ControlEffect effect;
    friend bool operator==(const EffectEvent&, const EffectEvent&) = default;
};
struct CharEvent {
    char32_t character;
    friend bool operator==(const CharEvent&, const CharEvent&) = default;
};
struct RawKeyEvent {
    platform::framework::KeyCode key;
    friend bool operator==(const RawKeyEvent&, const RawKeyEvent&) = default;
};
using InputEvent = std::variant<EffectEvent, CharEvent, RawKeyEvent>;

using KeyBindings = std::map<platform::framework::KeyCode, ControlEffect>;

// The 20 bindings of the four players.
KeyBindings create_key_bindings();

struct AxisState {
    float direction = 0.0f;  // -1, 0 or +1
};

struct ButtonState {
    bool pressed = false;
};

class ControlState {
public:
    ControlState() = default;  // no axes, no buttons

    // A press (started) or release of a bound key.
    void apply_effect(const ControlEffect& effect, bool started);

    // The axis's direction; 0.0 for an axis no effect has named.
    float get_axis_raw(std::uint8_t axis) const;
    // False for a button no effect has named.
    bool button_pressed(std::uint8_t button) const;

    const std::map<std::uint8_t, AxisState>& axes() const { return axes_; }
    const std::map<std::uint8_t, ButtonState>& buttons() const { return buttons_; }

private:
    std::map<std::uint8_t, AxisState> axes_;
    std::map<std::uint8_t, ButtonState> buttons_;
};

}  // namespace controls
