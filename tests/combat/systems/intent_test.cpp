// The player's controls become intents; walking sideways turns a standing or walking unit.
#include "combat/systems/intent.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "combat/step_world.hpp"

namespace {

namespace cc = combat::components;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::intent::Intent;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::State;
using combat::testing::StepWorld;

struct Stick {
    std::int8_t facing;
    std::int32_t x;
    std::int32_t y;
    bool fire;
    Intent intent;
    std::int8_t facing_after;
};

std::string describe(const Stick& c) {
    return "facing " + std::to_string(c.facing) + ", stick (" + std::to_string(c.x) + ", " +
           std::to_string(c.y) + ")" + (c.fire ? " with fire" : "");
}

// One step of a standing player's knight with the controls held.
TEST(CommanderTest, StickAndFire) {
    const Intent idle = Intent::Idle{};
    auto attack = [](AttackType t) { return Intent{Intent::Attack{t}}; };
    auto defend = [](DefendType t) { return Intent{Intent::Defend{t}}; };
    auto move = [](XAxis x, YAxis y) { return Intent{Intent::Move{x, y}}; };
    const std::vector<Stick> cases{
        // No stick: idle, fire or not.
        {1, 0, 0, true, idle, 1},
        {-1, 0, 0, false, idle, -1},
        // Without fire: walking, turning only with a sideways part.
        {1, -1, 0, false, move(XAxis::Left, YAxis::Centre), -1},
        {-1, 1, 0, false, move(XAxis::Right, YAxis::Centre), 1},
        {-1, 0, -1, false, move(XAxis::Centre, YAxis::Up), -1},
        {1, 0, 1, false, move(XAxis::Centre, YAxis::Down), 1},
        {1, -1, 1, false, move(XAxis::Left, YAxis::Down), -1},
        {-1, 1, -1, false, move(XAxis::Right, YAxis::Up), 1},
        {1, 2, 0, false, move(XAxis::Centre, YAxis::Centre), 1},
        {-1, 0, -3, false, move(XAxis::Centre, YAxis::Centre), -1},
        // With fire, by the stick's side relative to the facing; the facing stays.
        // Towards the facing:
        {1, 1, -1, true, attack(AttackType::UpThrust), 1},
        {-1, -1, -1, true, attack(AttackType::UpThrust), -1},
        {1, 1, 0, true, attack(AttackType::Swing), 1},
        {-1, -1, 0, true, attack(AttackType::Swing), -1},
        {1, 1, 1, true, attack(AttackType::Thrust), 1},
        {-1, -1, 1, true, attack(AttackType::Thrust), -1},
        // Straight up or down:
        {1, 0, -1, true, attack(AttackType::Chop), 1},
        {-1, 0, -1, true, attack(AttackType::Chop), -1},
        {1, 0, 1, true, defend(DefendType::Dodge), 1},
        {-1, 0, 1, true, defend(DefendType::Dodge), -1},
        // Away from the facing:
        {1, -1, -1, true, attack(AttackType::ThrowDagger), 1},
        {-1, 1, -1, true, attack(AttackType::ThrowDagger), -1},
        {1, -1, 0, true, attack(AttackType::BackSwing), 1},
        {-1, 1, 0, true, attack(AttackType::BackSwing), -1},
        {1, -1, 1, true, defend(DefendType::Block), 1},
        {-1, 1, 1, true, defend(DefendType::Block), -1},
        // Outside the table.
        {1, 2, 0, true, idle, 1},
        {-1, -2, -1, true, idle, -1},
        {1, 1, 2, true, idle, 1},
        {1, 0, -2, true, idle, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c));
        StepWorld w;
        const auto unit = w.add_unit(combat::testing::player_knight(160, 110, c.facing));
        w.get<State>(unit)->action = Action::Idle{};
        auto& controller = *w.get<cc::movement::Controller>(unit);
        controller.x = c.x;
        controller.y = c.y;
        controller.fire = c.fire;
        w.step();
        EXPECT_EQ(*w.get<Intent>(unit), c.intent);
        EXPECT_EQ(w.get<State>(unit)->direction, c.facing_after);
    }
}

// The intent is computed afresh every step, with the facing the unit has when it is computed.
TEST(CommanderTest, NoMemoryFromStepToStep) {
    StepWorld w;
    const auto unit = w.add_unit(combat::testing::player_knight(160, 110, 1));
    auto& state = *w.get<State>(unit);
    state.action = Action::Idle{};
    auto& controller = *w.get<cc::movement::Controller>(unit);
    controller.x = -1;  // walk left: turns the unit in this step
    w.step();
    EXPECT_EQ(*w.get<Intent>(unit), (Intent::Move{XAxis::Left, YAxis::Centre}));
    EXPECT_EQ(w.get<State>(unit)->direction, -1);

    controller.fire = true;  // now the stick points towards the new facing
    w.get<State>(unit)->action = Action::Idle{};
    w.step();
    EXPECT_EQ(*w.get<Intent>(unit), Intent{Intent::Attack{AttackType::Swing}});

    controller = {.x = 0, .y = 0, .fire = false};
    w.step();
    EXPECT_EQ(*w.get<Intent>(unit), Intent{});
}

struct Turn {
    std::string name;
    Action action;
    Intent intent;
    std::int8_t facing;
    std::int8_t facing_after;
};

// A unit without controls keeps the intent it is given: what turns it is the intent alone.
TEST(PlayerDirectionTest, WalkingSidewaysTurnsOnlyStandingOrWalkingUnits) {
    const std::vector<Turn> cases{
        {"standing, walks left", Action::Idle{}, Intent::Move{XAxis::Left, YAxis::Centre}, 1, -1},
        {"standing, walks right and up", Action::Idle{}, Intent::Move{XAxis::Right, YAxis::Up}, -1,
         1},
        {"walking, walks left and down", Action::Move{XAxis::Right, YAxis::Centre},
         Intent::Move{XAxis::Left, YAxis::Down}, 1, -1},
        {"walks straight up", Action::Idle{}, Intent::Move{XAxis::Centre, YAxis::Up}, -1, -1},
        {"attacks backwards", Action::Idle{}, Intent::Attack{AttackType::BackSwing}, 1, 1},
        {"swinging", Action::Attack{AttackType::Swing}, Intent::Move{XAxis::Left, YAxis::Centre}, 1,
         1},
        {"entering", Action::Entrance{}, Intent::Move{XAxis::Right, YAxis::Centre}, -1, -1},
        {"hit", Action::Hit{cc::state::HitType::Sliced}, Intent::Move{XAxis::Left, YAxis::Centre},
         1, 1},
        {"dying", Action::Death{"death"}, Intent::Move{XAxis::Left, YAxis::Centre}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        const auto unit = w.add_unit(combat::testing::knight(160, 110, c.facing));
        *w.get<State>(unit) = {.action = c.action, .length = 3, .ticks = 1, .direction = c.facing};
        *w.get<Intent>(unit) = c.intent;
        w.step();
        EXPECT_EQ(w.get<State>(unit)->direction, c.facing_after);
        EXPECT_EQ(*w.get<Intent>(unit), c.intent);  // nobody steers it
    }
}

}  // namespace
