// Units without hit points start dying, the dead are deleted, and the fight ends when no more
// than one knight is left.
#include "combat/systems/health.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "combat/step_world.hpp"

namespace {

namespace cc = combat::components;
using cc::health::Health;
using cc::health::MustLive;
using cc::intent::Intent;
using cc::spawn::SpawnPool;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::State;
using combat::systems::health::CombatDone;
using combat::testing::StepWorld;
using platform::ecs::Entity;

// One row gives the unit's points, action and facing before the step, and whether it starts dying.
struct Case {
    std::string name;
    std::int32_t points;
    Action action;
    std::int8_t facing;
    bool dies;  // starts dying in this step
    // An attack intent lets a row start an attack in the same step in which the unit starts dying.
    Intent intent = Intent::Idle{};
    std::uint32_t length_after = 3;  // dying leaves the length alone
};

// Points of 0 or less start dying from standing, entering or attacking. A unit already in a Death
// keeps its own, even a decapitation, and 1 point is enough to live.
TEST(EntityDeathTest, WhoStartsDying) {
    const std::vector<Case> cases{
        {"one point left", 1, Action::Idle{}, 1, false},
        {"no points, facing right", 0, Action::Idle{}, 1, true},
        {"below zero, facing left", -5, Action::Idle{}, -1, true},
        {"entering", 0, Action::Entrance{}, 1, true},
        {"in an attack", -2, Action::Attack{AttackType::Swing}, -1, true},
        {"an attack started in this step", 0, Action::Idle{}, 1, true,
         Intent::Attack{AttackType::Chop}, 0},
        {"already dying", -3, Action::Death{"death"}, 1, false},
        {"being decapitated", -8, Action::Death{"decapitate"}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        const auto unit = w.add_unit(combat::testing::knight(160, 110, c.facing));
        *w.get<State>(unit) = {.action = c.action, .length = 3, .ticks = 7, .direction = c.facing};
        *w.get<Intent>(unit) = c.intent;
        w.get<Health>(unit)->points = c.points;
        w.step();
        const State& s = *w.get<State>(unit);
        if (c.dies) {
            // A new death is the "death" action, with the facing flipped.
            EXPECT_EQ(s.action, Action::Death{"death"});
            EXPECT_EQ(s.direction, -c.facing);
            EXPECT_LE(s.ticks, 1u);  // 0 from the start; the clock may count this step
            // The length is still 3 for most rows. For the row whose attack starts in this step it
            // is 0, because starting that attack reset it.
            EXPECT_EQ(s.length, c.length_after);
        } else {
            EXPECT_EQ(s.action, c.action);
            EXPECT_EQ(s.direction, c.facing);
        }
        // Neither dying nor its start changes the points, and the unit is still alive after the
        // step.
        EXPECT_EQ(w.get<Health>(unit)->points, c.points);
        EXPECT_TRUE(w.world.is_alive(unit));
    }
}

// A Dead action alone deletes the unit, whether its points are 20, 0 or -4.
TEST(EntityDeathTest, TheDeadAreDeletedWhateverTheirPoints) {
    for (const std::int32_t points : {20, 0, -4}) {
        SCOPED_TRACE(points);
        StepWorld w;
        const auto unit = w.add_unit(combat::testing::knight(160, 110));
        *w.get<State>(unit) = {.action = Action::Dead{}, .length = 3, .ticks = 2, .direction = 1};
        w.get<Health>(unit)->points = points;
        w.step();  // deleted: still there for the rest of this step
        EXPECT_TRUE(w.world.is_alive(unit));
        EXPECT_EQ(w.get<State>(unit)->action, Action::Dead{});
        w.step();
        EXPECT_FALSE(w.world.is_alive(unit));
        // All of its components go with it.
        EXPECT_EQ(w.storage<State>().size(), 0u);
    }
}

// Knights from spawners that carry MustLive, as the encounter sets them up.
struct Fight {
    StepWorld w;
    std::vector<Entity> spawners;
    std::vector<Entity> knights;

    // One spawner per knight, 60 apart along x.
    explicit Fight(int n) {
        for (int i = 0; i < n; ++i) {
            SpawnPool pool;
            pool.unit_template = combat::testing::knight(60 + 60 * i, 110);
            spawners.push_back(w.world.create_with(pool, MustLive{}));
        }
        w.steps(2);  // spawned, then in the fight
        for (const Entity s : spawners) {
            // The knight is read from the first index in its spawner's set and mapped to an entity
            // through the world's entity table.
            knights.push_back(w.world.entities().entity(*w.get<SpawnPool>(s)->spawned.begin()));
        }
    }
    bool done() { return w.resource<CombatDone>().value; }
};

// A knight's end takes effect over four steps: it starts dying, it is deleted, it is gone while
// its spawner is deleted, and then the spawner is gone and the fight is done.
TEST(EndOfCombatTest, AKnightsEndStepByStep) {
    Fight f(2);
    EXPECT_FALSE(f.done());
    f.w.get<Health>(f.knights[0])->points = 0;
    f.w.step();  // s + 1: dying
    EXPECT_EQ(f.w.get<State>(f.knights[0])->action, Action::Death{"death"});
    f.w.get<State>(f.knights[0])->action = Action::Dead{};  // the death animation is over
    f.w.step();                                             // d: the knight is deleted
    EXPECT_TRUE(f.w.world.is_alive(f.knights[0]));
    EXPECT_FALSE(f.done());
    f.w.step();  // d + 1: the knight is gone; its spawner is deleted and still counts
    EXPECT_FALSE(f.w.world.is_alive(f.knights[0]));
    EXPECT_TRUE(f.w.world.is_alive(f.spawners[0]));
    EXPECT_FALSE(f.done());
    f.w.step();  // d + 2: one knight left
    EXPECT_FALSE(f.w.world.is_alive(f.spawners[0]));
    EXPECT_TRUE(f.done());
    EXPECT_TRUE(f.w.world.is_alive(f.knights[1]));
    EXPECT_TRUE(f.w.world.is_alive(f.spawners[1]));
}

// After one step, the spawners carrying MustLive decide the outcome: the fight is done with none
// or one of them, but not with two or three.
TEST(EndOfCombatTest, CountOfKnightsAfterTheFirstStep) {
    for (const int n : {0, 1, 2, 3}) {
        SCOPED_TRACE(n);
        StepWorld w;
        for (int i = 0; i < n; ++i) w.world.create_with(SpawnPool{}, MustLive{});
        w.step();
        EXPECT_EQ(w.resource<CombatDone>().value, n <= 1);
    }
}

// Two of three knights dead in the same step end the fight three steps after Dead is set, as a
// single knight's end does.
TEST(EndOfCombatTest, TwoOfThreeDyingTogetherEndTheFight) {
    Fight f(3);
    for (const int k : {0, 2})
        f.w.get<State>(f.knights[static_cast<std::size_t>(k)])->action = Action::Dead{};
    f.w.steps(2);
    EXPECT_FALSE(f.done());
    f.w.step();
    EXPECT_TRUE(f.done());
}

// Done is set by hand while both knights live; two more steps leave it set and both MustLive
// components in place.
TEST(EndOfCombatTest, DoneStaysDone) {
    Fight f(2);
    f.w.resource<CombatDone>().value = true;
    f.w.steps(2);
    EXPECT_TRUE(f.done());
    EXPECT_EQ(f.w.storage<MustLive>().size(), 2u);
}

}  // namespace
