// The computer's black knight: its target, its intent by distance, rolls and the target's
// attack, and its facing.
#include "combat/systems/ai.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/random.hpp"
#include "combat/step_world.hpp"

namespace {

namespace cc = combat::components;
using cc::ai::AiState;
using cc::daggers::DaggersInventory;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::intent::Intent;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::State;
using combat::random::ScriptedRolls;
using combat::testing::StepWorld;
using platform::ecs::Entity;

// The player's knight stands at this point in every Duel; each case places the black knight at an
// offset from it.
constexpr std::int32_t kTargetX = 160;
constexpr std::int32_t kTargetY = 110;

// A player's knight standing still (its controls untouched) and the black knight placed
// relative to it.
struct Duel {
    StepWorld w;
    Entity player;
    Entity knight;

    // The player gets the chosen action with ticks 1 and length 3, so a case can make the target
    // chop, swing, thrust or block.
    Duel(std::int32_t dx, std::int32_t dy, std::int8_t own_facing = -1,
         std::int8_t target_facing = 1, Action target_action = Action::Idle{}) {
        player = w.add_unit(combat::testing::player_knight(kTargetX, kTargetY, target_facing));
        *w.get<State>(player) = {
            .action = target_action, .length = 3, .ticks = 1, .direction = target_facing};
        knight =
            w.add_unit(combat::testing::black_knight(kTargetX + dx, kTargetY + dy, own_facing));
        w.get<State>(knight)->action = Action::Idle{};
    }
    const Intent& intent() { return *w.get<Intent>(knight); }
    std::int8_t facing() { return w.get<State>(knight)->direction; }
};

struct Case {
    std::string name;
    std::int32_t dx;  // own x - target x
    std::int32_t dy;  // own y - target y
    // The values the step draws, in order: the first for a defence, the second for walking. A
    // second value of 0 or 19 walks, backing away at 50 and walking in place at 90, while 20 lets
    // the attack go ahead.
    std::vector<std::uint32_t> rolls;
    Intent intent;
    // Choosing a defence draws one roll, a case that goes past the defence draws two, and one off
    // the target's height draws none.
    std::size_t rolls_drawn;
    std::uint32_t daggers = 10;
    Action target_action = Action::Idle{};
    std::int8_t target_facing = 1;  // the black knight faces -1 when the step begins
};

// A single high value that, in these cases, wins neither a defence nor a walk, so distance alone
// picks the attack.
std::vector<std::uint32_t> no_luck() { return {99}; }

Intent attack(AttackType t) { return Intent::Attack{t}; }
// Off the target's height, the x part of the walk follows distance: 50 away backs off, 90 stays at
// Centre, and 300 comes closer.
Intent walk(XAxis x, YAxis y) { return Intent::Move{x, y}; }

// Level with the target, the defence roll is drawn even when the target is not attacking. A second
// roll follows when no defence is taken, and distance chooses the attack only when that roll does
// not walk.
TEST(BlackKnightAiTest, IntentByDistanceRollsAndTheTargetsAttack) {
    // Against a chop the defence is a dodge and against a swing a block; a thrust still draws the
    // roll but is never defended.
    const Action chop = Action::Attack{AttackType::Chop};
    // A defence roll of 19 defends and 20 does not. At 120 to the right a defence is possible but
    // not at 121, yet 300 to the left still dodges. The target's facing must be opposite the black
    // knight's -1.
    const Action swing = Action::Attack{AttackType::Swing};
    // The distance bands shown by the rows: up to 90 swings, 91 to 95 chops, and 96 and beyond
    // throws. Without daggers, 96 to 100 thrusts and 101 walks towards the target. A height
    // difference of 4 still counts as level; 5 below or 10 above does not.
    const std::vector<Case> cases{
        // Off the target's height: walk there, no roll drawn.
        {"target higher", -50, 10, no_luck(), walk(XAxis::Left, YAxis::Up), 0},
        {"target lower, far left", 300, -5, no_luck(), walk(XAxis::Left, YAxis::Down), 0},
        {"target lower, right, in range", -90, -10, no_luck(), walk(XAxis::Centre, YAxis::Down), 0},
        {"within the height tolerance", -50, 4, no_luck(), attack(AttackType::Swing), 2},
        // Attacks by distance.
        {"too close", -50, 0, no_luck(), attack(AttackType::Swing), 2},
        {"same place", 0, 0, no_luck(), attack(AttackType::Swing), 2},
        {"90", 90, 0, no_luck(), attack(AttackType::Swing), 2},
        {"91", -91, 0, no_luck(), attack(AttackType::Chop), 2},
        {"95", 95, 0, no_luck(), attack(AttackType::Chop), 2},
        {"96", -96, 0, no_luck(), attack(AttackType::ThrowDagger), 2},
        {"96 without daggers", -96, 0, no_luck(), attack(AttackType::Thrust), 2, 0},
        {"100", 100, 0, no_luck(), attack(AttackType::ThrowDagger), 2},
        {"100 without daggers", 100, 0, no_luck(), attack(AttackType::Thrust), 2, 0},
        {"101", -101, 0, no_luck(), attack(AttackType::ThrowDagger), 2},
        {"101 without daggers, target right", -101, 0, no_luck(), walk(XAxis::Right, YAxis::Centre),
         2, 0},
        {"101 without daggers, target left", 101, 0, no_luck(), walk(XAxis::Left, YAxis::Centre), 2,
         0},
        // The walking roll.
        {"walk roll 19, too close", -50, 0, {99, 19}, walk(XAxis::Left, YAxis::Centre), 2},
        {"walk roll 19, too close on the left",
         50,
         0,
         {99, 19},
         walk(XAxis::Right, YAxis::Centre),
         2},
        {"walk roll 0, in range", 90, 0, {99, 0}, walk(XAxis::Centre, YAxis::Centre), 2},
        {"walk roll 20", -50, 0, {99, 20}, attack(AttackType::Swing), 2},
        // Defences against a target facing the other way.
        {"chop at 120: dodge", 120, 0, {19}, Intent::Defend{DefendType::Dodge}, 1, 10, chop},
        {"chop at 120, defence roll 20",
         120,
         0,
         {20, 99},
         attack(AttackType::ThrowDagger),
         2,
         10,
         chop},
        {"chop at 121: no defence", 121, 0, {0, 99}, attack(AttackType::ThrowDagger), 2, 10, chop},
        {"chop, far left of the target: dodge",
         -300,
         0,
         {0},
         Intent::Defend{DefendType::Dodge},
         1,
         10,
         chop},
        {"swing: block", 60, 0, {5}, Intent::Defend{DefendType::Block}, 1, 10, swing},
        {"swing at 121: no defence",
         121,
         0,
         {5, 99},
         attack(AttackType::ThrowDagger),
         2,
         10,
         swing},
        {"thrust: no defence",
         60,
         0,
         {0, 99},
         attack(AttackType::Swing),
         2,
         10,
         Action::Attack{AttackType::Thrust}},
        {"thrust: walk roll",
         60,
         0,
         {0, 0},
         walk(XAxis::Right, YAxis::Centre),
         2,
         10,
         Action::Attack{AttackType::Thrust}},
        {"target facing the same way", 60, 0, {0, 99}, attack(AttackType::Swing), 2, 10, chop, -1},
        {"target not attacking",
         60,
         0,
         {0, 99},
         attack(AttackType::Swing),
         2,
         10,
         Action::Defend{DefendType::Block}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(c.dx, c.dy, -1, c.target_facing, c.target_action);
        // The dagger count is set for each case, so the same distance can give a throw or a
        // thrust.
        d.w.get<DaggersInventory>(d.knight)->count = c.daggers;
        // Built inside the loop, so each case draws from its own script and its drawn count starts
        // from that case.
        ScriptedRolls rolls(c.rolls);
        d.w.step();
        EXPECT_EQ(d.intent(), c.intent);
        EXPECT_EQ(rolls.drawn(), c.rolls_drawn);
        // Whatever the intent, the only player is the target.
        EXPECT_EQ(d.w.get<AiState>(d.knight)->target, d.player);
    }
}

// While walking, the black knight turns towards its target; otherwise its facing stays.
TEST(AiDirectionTest, FacesTheTargetWhileWalking) {
    // The offsets, the rolls, and the black knight's facing before and after the step.
    struct Turn {
        std::string name;
        std::int32_t dx;
        std::int32_t dy;
        std::vector<std::uint32_t> rolls;
        std::int8_t facing;
        std::int8_t facing_after;
    };
    // While walking it turns to face the target, even when backing away or walking in place, and
    // at equal x it ends at -1. An attack keeps the starting facing, even -1 with the target on
    // its right.
    const std::vector<Turn> cases{
        {"backing away to the right of the target", 50, 0, {99, 0}, 1, -1},
        {"walking up, left of the target", -50, 10, no_luck(), -1, 1},
        {"walking in place, left of the target", -90, 0, {99, 0}, -1, 1},
        {"equal x", 0, 10, no_luck(), 1, -1},
        {"attacking: the facing stays", -50, 0, no_luck(), -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(c.dx, c.dy, c.facing);
        ScriptedRolls rolls(c.rolls);
        d.w.step();
        EXPECT_EQ(d.facing(), c.facing_after);
    }
}

// The facing of the walk chosen in one step is the one the next step's attack starts in.
TEST(AiDirectionTest, AfterBackingAwayItAttacksFacingAway) {
    // The black knight starts 50 to the right of the target, facing it.
    Duel d(50, 0, -1);
    {
        // Defence roll 99 fails and walking roll 0 walks; the braces end this script before the
        // next step draws.
        ScriptedRolls walk_away({99, 0});
        d.w.step();
    }
    EXPECT_EQ(d.intent(), walk(XAxis::Right, YAxis::Centre));
    EXPECT_EQ(d.facing(), -1);  // walking away, facing the target
    ScriptedRolls fight(no_luck());
    d.w.step();
    EXPECT_EQ(d.intent(), attack(AttackType::Swing));
    // The next step starts from the walk's own direction, right, so the swing goes out facing away
    // from the target.
    EXPECT_EQ(d.facing(), 1);
    EXPECT_EQ(d.w.get<State>(d.knight)->action, Action::Attack{AttackType::Swing});
}

// A defence roll of 0 defends only against a target that faces the black knight; its own
// facing is the one that its previous step's walk left.
TEST(BlackKnightAiTest, ItsFacingForTheDefenceIsTheOneAfterThePreviousWalk) {
    Duel d(60, 0, -1, -1, Action::Attack{AttackType::Chop});  // both face left: no defence
    {
        // Roll 0 is drawn for a defence but fails against a target facing the same way; walking
        // roll 0 then backs away to the right.
        ScriptedRolls walk_away({0, 0});
        d.w.step();
        EXPECT_EQ(walk_away.drawn(), 2u);
    }
    EXPECT_EQ(d.intent(), walk(XAxis::Right, YAxis::Centre));
    d.w.get<State>(d.knight)->action = Action::Idle{};
    ScriptedRolls defend({0});
    d.w.step();  // turned right by its walk, it now faces the chopping target
    // The same roll of 0 that failed a step earlier now dodges, only because the facing has
    // changed.
    EXPECT_EQ(d.intent(), Intent{Intent::Defend{DefendType::Dodge}});
}

// With no player, three steps take no target, leave the intent at its default and draw no roll.
TEST(SetAiTargetTest, NoPlayerNoTarget) {
    StepWorld w;
    const Entity knight = w.add_unit(combat::testing::black_knight(160, 110));
    w.get<State>(knight)->action = Action::Idle{};
    ScriptedRolls rolls(no_luck());
    w.steps(3);
    EXPECT_EQ(w.get<AiState>(knight)->target, std::nullopt);
    EXPECT_EQ(*w.get<Intent>(knight), Intent{});
    EXPECT_EQ(rolls.drawn(), 0u);

    // A player arriving later becomes the target; the one with the lowest index of several.
    const Entity far = w.add_unit(combat::testing::player_knight(300, 110));
    // This player is nearer but was created second; the one created first is still chosen.
    const Entity near = w.add_unit(combat::testing::player_knight(200, 110));
    w.get<State>(near)->action = Action::Idle{};
    w.get<State>(far)->action = Action::Idle{};
    w.step();
    EXPECT_EQ(w.get<AiState>(knight)->target, far);
}

// Once the target is destroyed, the AI keeps its id, sets no intent, keeps its facing and draws no
// roll, although another player stands 20 away.
TEST(SetAiTargetTest, ADeadTargetIsNeverReplaced) {
    Duel d(-50, 0, -1);
    const Entity other = d.w.add_unit(combat::testing::player_knight(kTargetX + 20, kTargetY));
    d.w.get<State>(other)->action = Action::Idle{};
    ScriptedRolls rolls(no_luck());
    d.w.step();
    EXPECT_EQ(d.intent(), attack(AttackType::Swing));

    ASSERT_TRUE(d.w.world.destroy(d.player));
    d.w.get<State>(d.knight)->action = Action::Idle{};
    // The rolls drawn so far, so the end of the test can show that the later steps draw none.
    const std::size_t drawn = rolls.drawn();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        d.w.step();
        EXPECT_EQ(d.w.get<AiState>(d.knight)->target, d.player);
        EXPECT_EQ(d.intent(), Intent{});
        EXPECT_EQ(d.facing(), -1);
    }
    EXPECT_EQ(rolls.drawn(), drawn);
}

}  // namespace
