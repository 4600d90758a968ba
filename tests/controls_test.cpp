/*
 * Tests the keyboard map and the input state it drives. create_key_bindings ties each key to an
 * Axis (an id and a direction flag) or to a Button id. ControlState::apply_effect takes such an
 * effect with a pressed or released flag and stores axis directions and button states, which
 * get_axis_raw and button_pressed read back. The axis cases show that the latest press sets the
 * direction and that a release clears it only in its own direction.
 */
#include "controls.hpp"

#include <gtest/gtest.h>

#include "platform/framework/keycodes.hpp"

using platform::framework::KeyCode;

using namespace controls;
namespace keys = platform::framework::keys;

// Player n owns axes 2n and 2n+1 and button n. A false flag is the negative way: a press with it
// reads -1, as the next test shows. Comparing whole maps also rules out any extra key.
TEST(KeyBindings, FourPlayersOwnTheirAxesAndButtons) {
    const KeyBindings b = create_key_bindings();
    const std::vector<std::pair<KeyCode, ControlEffect>> expected = {
        {keys::Up, Axis{0, false}},     {keys::Down, Axis{0, true}},
        {keys::Left, Axis{1, false}},   {keys::Right, Axis{1, true}},
        {keys::Space, Button{0}},       {keys::W, Axis{2, false}},
        {keys::S, Axis{2, true}},       {keys::A, Axis{3, false}},
        {keys::D, Axis{3, true}},       {keys::LeftControl, Button{1}},
        {keys::I, Axis{4, false}},      {keys::K, Axis{4, true}},
        {keys::J, Axis{5, false}},      {keys::L, Axis{5, true}},
        {keys::G, Button{2}},           {keys::Numpad8, Axis{6, false}},
        {keys::Numpad5, Axis{6, true}}, {keys::Numpad4, Axis{7, false}},
        {keys::Numpad6, Axis{7, true}}, {keys::NumpadEnter, Button{3}},
    };
    EXPECT_EQ(b, KeyBindings(expected.begin(), expected.end()));
    EXPECT_FALSE(b.contains(keys::Return));  // numpad Enter only
}

// Each case drives axis 1. A release zeroes the axis only when it matches the current way: after
// left then right, releasing left keeps 1, and releasing right gives 0 although left is still
// held. Pressing left again then gives -1.
TEST(ControlState, AxisFollowsTheLastPressedKeyAndReleasesOnlyItsOwnWay) {
    struct Step {
        bool positive;
        bool started;
        float direction_after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"left, right, left released", {{false, true, -1}, {true, true, 1}, {false, false, 1}}},
        {"left, right, right released", {{false, true, -1}, {true, true, 1}, {true, false, 0}}},
        {"release never pressed", {{true, false, 0}}},
        {"held key repeats after the other is released",
         {{false, true, -1}, {true, true, 1}, {true, false, 0}, {false, true, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlState s;
        for (const auto& step : c.steps) {
            s.apply_effect(Axis{1, step.positive}, step.started);
            EXPECT_EQ(s.get_axis_raw(1), step.direction_after) << c.name;
        }
        // Once touched, an axis keeps its entry even back at 0; a release alone, as in the third
        // case, creates it too.
        EXPECT_TRUE(s.axes().contains(1)) << c.name;
    }
}

// Reading an untouched id adds nothing, so buttons stays empty and axes stays empty throughout. A
// released button keeps its entry, set to not pressed.
TEST(ControlState, UntouchedIdsReadAsRestingAndButtonsKeepTheirEntry) {
    ControlState s;
    EXPECT_EQ(s.get_axis_raw(5), 0.0f);
    EXPECT_FALSE(s.button_pressed(0));
    EXPECT_TRUE(s.buttons().empty());
    s.apply_effect(Button{0}, true);
    EXPECT_TRUE(s.button_pressed(0));
    s.apply_effect(Button{0}, false);
    EXPECT_FALSE(s.button_pressed(0));
    EXPECT_TRUE(s.buttons().contains(0));
    EXPECT_TRUE(s.axes().empty());
}
