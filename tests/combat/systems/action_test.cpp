// Intents become attacks and defences, only from standing or walking; a throw needs a dagger.
#include "combat/systems/action.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/step_world.hpp"

namespace {

namespace cc = combat::components;
using cc::daggers::DaggersInventory;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::intent::Intent;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::State;
using combat::testing::StepWorld;

// The state a unit is left in after its action started in this step: length and ticks were
// reset (the clock of timed actions may already have counted this step, and a defence lasts
// only the step in which it is chosen).
void expect_started(const State& state, const Action& action) {
    // Every started action, defences included, must clear the length of 3 that the test set before
    // the step.
    EXPECT_EQ(state.length, 0u);
    // A defence lasts only the step in which it is chosen, so when the test reads the state it may
    // already be back to Idle; either result is accepted.
    if (action.is<Action::Defend>()) {
        EXPECT_TRUE(state.action == action || state.action == Action::Idle{})
            << state.action.debug_form();
        // Unlike an attack, a defence must show ticks of exactly 0: the 7 from before is gone and
        // no tick has been counted.
        EXPECT_EQ(state.ticks, 0u);
    } else {
        EXPECT_EQ(state.action, action);
        // At most 1 rather than exactly 0, because an attack's clock may already have counted this
        // step after the reset.
        EXPECT_LE(state.ticks, 1u);
    }
}

// One row gives the action and intent before the step, the dagger count, and what the step should
// leave behind.
struct Case {
    std::string name;
    Action before;
    Intent intent;
    std::optional<std::uint32_t> daggers;  // none: the unit has no inventory
    std::optional<Action> started;         // none: the action stays as it was
    // The expected count after the step, or nullopt when the inventory was removed; only a started
    // throw takes a dagger, so 10 becomes 9 and 1 becomes 0.
    std::optional<std::uint32_t> daggers_after;
};

// Only the Idle and Move rows start anything. Busy states keep their action whatever the intent:
// an attack, recovery, hit, entrance, dying or dead.
TEST(ActionTest, IntentsStartActionsFromStandingOrWalking) {
    const Action walking = Action::Move{XAxis::Left, YAxis::Centre};
    auto attack = [](AttackType t) { return Action{Action::Attack{t}}; };
    auto wants = [](AttackType t) { return Intent{Intent::Attack{t}}; };
    // The thrust row with 0 daggers shows that only a throw needs a dagger.
    const std::vector<Case> cases{
        {"block", Action::Idle{}, Intent::Defend{DefendType::Block}, 10,
         Action::Defend{DefendType::Block}, 10},
        {"dodge while walking", walking, Intent::Defend{DefendType::Dodge}, 10,
         Action::Defend{DefendType::Dodge}, 10},
        {"back swing", Action::Idle{}, wants(AttackType::BackSwing), 10,
         attack(AttackType::BackSwing), 10},
        {"chop while walking", walking, wants(AttackType::Chop), 10, attack(AttackType::Chop), 10},
        {"swing", Action::Idle{}, wants(AttackType::Swing), 10, attack(AttackType::Swing), 10},
        {"thrust", Action::Idle{}, wants(AttackType::Thrust), 0, attack(AttackType::Thrust), 0},
        {"up thrust", walking, wants(AttackType::UpThrust), 10, attack(AttackType::UpThrust), 10},
        {"throw", Action::Idle{}, wants(AttackType::ThrowDagger), 10,
         attack(AttackType::ThrowDagger), 9},
        {"throw the last dagger", walking, wants(AttackType::ThrowDagger), 1,
         attack(AttackType::ThrowDagger), 0},
        {"throw without a dagger", Action::Idle{}, wants(AttackType::ThrowDagger), 0, std::nullopt,
         0},
        {"throw without an inventory", Action::Idle{}, wants(AttackType::ThrowDagger), std::nullopt,
         std::nullopt, std::nullopt},
        {"swinging: no block", attack(AttackType::Swing), Intent::Defend{DefendType::Block}, 10,
         std::nullopt, 10},
        {"throwing: no second throw", attack(AttackType::ThrowDagger),
         wants(AttackType::ThrowDagger), 5, std::nullopt, 5},
        {"recovering", Action::AttackRecovery{}, wants(AttackType::Chop), 10, std::nullopt, 10},
        {"hit", Action::Hit{cc::state::HitType::Sliced}, Intent::Defend{DefendType::Dodge}, 10,
         std::nullopt, 10},
        {"entering", Action::Entrance{}, wants(AttackType::ThrowDagger), 10, std::nullopt, 10},
        {"dying", Action::Death{"decapitate"}, wants(AttackType::Swing), 10, std::nullopt, 10},
        {"dead", Action::Dead{}, wants(AttackType::Swing), 10, std::nullopt, 10},
        {"idle intent", Action::Idle{}, Intent::Idle{}, 10, std::nullopt, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh world, so nothing carries over between cases.
        StepWorld w;
        const auto unit = w.add_unit(combat::testing::knight(160, 110, -1));
        // Length 3 and ticks 7 are non-zero on purpose, so expect_started can see that a started
        // action reset them.
        const State before{.action = c.before, .length = 3, .ticks = 7, .direction = -1};
        *w.get<State>(unit) = before;
        *w.get<Intent>(unit) = c.intent;
        if (c.daggers) {
            w.get<DaggersInventory>(unit)->count = *c.daggers;
        } else {
            // The "without an inventory" row checks a unit with the component removed, not a unit
            // with a count of 0.
            w.storage<DaggersInventory>().remove(unit);
        }
        w.step();
        const State& after = *w.get<State>(unit);
        if (c.started) {
            expect_started(after, *c.started);
        } else {
            // When nothing starts, the old action survives; a Swing stays a Swing despite a Block
            // intent.
            EXPECT_EQ(after.action, before.action);
        }
        // Every row keeps the facing of -1, including those that start an action while walking.
        EXPECT_EQ(after.direction, -1);
        const auto* daggers = w.get<DaggersInventory>(unit);
        // Both sides are nullopt when the inventory was removed, so the step must not add one
        // back.
        EXPECT_EQ(daggers ? std::optional(daggers->count) : std::nullopt, c.daggers_after);
    }
}

TEST(ActionTest, TenDaggersMakeTenThrows) {
    StepWorld w;
    const auto unit = w.add_unit(combat::testing::knight(160, 110));
    *w.get<Intent>(unit) = Intent::Attack{AttackType::ThrowDagger};
    int throws = 0;
    // The throw intent is held for 14 steps with only 10 daggers, so the last four attempts find
    // none.
    for (int step = 0; step < 14; ++step) {
        // Without this reset, a throw still under way would block the next one, as the "throwing:
        // no second throw" row shows.
        w.get<State>(unit)->action = Action::Idle{};  // each throw is over before the next step
        w.step();
        if (w.get<State>(unit)->action == Action::Attack{AttackType::ThrowDagger}) ++throws;
    }
    // One throw is made per dagger and none beyond.
    EXPECT_EQ(throws, 10);
    EXPECT_EQ(w.get<DaggersInventory>(unit)->count, 0u);
    // The failed attempts leave the unit in the Idle set at the start of each step.
    EXPECT_EQ(w.get<State>(unit)->action, Action::Idle{});
}

}  // namespace
