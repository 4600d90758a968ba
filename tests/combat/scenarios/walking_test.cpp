// Walking by the step tables, body blocking, the arena boundary and out-of-bounds removal,
// in real logic steps of the whole schedule.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/components/ai.hpp"
#include "combat/scenarios/fight_fixture.hpp"

namespace {

using namespace combat::testing;
namespace cc = combat::components;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::intent::Intent;
using cc::movement::Position;
using cc::movement::Velocity;
using cc::movement::WalkingState;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::HitType;
using platform::ecs::Entity;

TEST(Walking, CyclesThroughTheStepTables) {
    struct Case {
        const char* name;
        Intent intent;
        std::int8_t facing;
        std::vector<std::pair<int, int>> positions;  // after each step
        const char* animation;
    };
    // Right row 2 3 2 1, left -2 -3 -2 -1, down 1 2 1 2, up -1 -2 -1 -2; a step uses the
    // entry after the cycle's index, and the index advances with every confirmed step.
    const Case cases[] = {
        {"right",
         Intent::Move{XAxis::Right, YAxis::Centre},
         1,
         {{103, 100}, {105, 100}, {106, 100}, {108, 100}, {111, 100}},
         "walk"},
        {"left",
         Intent::Move{XAxis::Left, YAxis::Centre},
         -1,
         {{97, 100}, {95, 100}, {94, 100}, {92, 100}, {89, 100}},
         "walk"},
        {"right and down",
         Intent::Move{XAxis::Right, YAxis::Down},
         1,
         {{103, 102}, {105, 103}, {106, 105}, {108, 106}, {111, 108}},
         "walk"},
        {"up",
         Intent::Move{XAxis::Centre, YAxis::Up},
         1,
         {{100, 98}, {100, 97}, {100, 95}, {100, 94}, {100, 92}},
         "up"},
        {"down",
         Intent::Move{XAxis::Centre, YAxis::Down},
         -1,
         {{100, 102}, {100, 103}, {100, 105}, {100, 106}, {100, 108}},
         "down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        install_fixture(w);
        const Entity u = add_unit(w, {.direction = c.facing, .intent = c.intent});
        for (std::size_t k = 0; k < c.positions.size(); ++k) {
            w.step();
            const Position p = position(w, u);
            EXPECT_EQ(std::make_pair(p.x, p.y), c.positions[k]) << "step " << k + 1;
            EXPECT_EQ(get<WalkingState>(w, u).step, (k + 1) % 4);
            // While walking, the walk animation shows the cycle's index.
            EXPECT_EQ(get<cc::draw::Draw>(w, u).animation, c.animation);
            EXPECT_EQ(shown_frame(w, u), static_cast<int>((k + 1) % 4));
        }
        EXPECT_TRUE(state(w, u).action.is<Action::Move>());
        EXPECT_EQ(state(w, u).direction, c.facing);

        // A move of (0, 0), like any intent that does not walk, stops the walk; the cycle
        // keeps its index for the next walk.
        get<Intent>(w, u) = Intent::Move{XAxis::Centre, YAxis::Centre};
        const Position before = position(w, u);
        w.step();
        EXPECT_EQ(state(w, u).action, Action(Action::Idle{}));
        EXPECT_EQ(position(w, u), before);
        EXPECT_EQ(get<WalkingState>(w, u).step, c.positions.size() % 4);
    }
}

// The computer's knight backs off from a target that stands too close while it keeps facing
// it: walking away from its facing takes the cycle one entry further. Its target is a
// player's knight (standing still, its controls at rest) 50 pixels to its left and 20 lower,
// so it walks right and down, without any random roll.
TEST(Walking, BackingOffTakesAnExtraStep) {
    StepWorld w;
    install_fixture(w);
    const Entity player = add_unit(w, {.x = 100, .y = 120});
    w.world.storage<cc::movement::Controller>().insert(player, cc::movement::Controller{});
    const Entity ai = add_unit(
        w,
        {.x = 150, .direction = -1, .intent = Intent::Move{XAxis::Right, YAxis::Down}, .step = 3});
    w.world.storage<cc::ai::AiState>().insert(ai,
                                              cc::ai::AiState{"black_knight", player, 80, 100, 4});
    // A unit walking the same way but facing it, from the same index.
    const Entity forward = add_unit(
        w, {.x = 200, .y = 120, .intent = Intent::Move{XAxis::Right, YAxis::Down}, .step = 3});

    w.step();
    // From index 3: forward uses entry 0 (2, 1), backing off entry 1 (3, 2); both end at 0.
    EXPECT_EQ(position(w, forward), (Position{202, 121}));
    EXPECT_EQ(position(w, ai), (Position{153, 102}));
    EXPECT_EQ(get<WalkingState>(w, forward).step, 0u);
    EXPECT_EQ(get<WalkingState>(w, ai).step, 0u);
    EXPECT_EQ(state(w, ai).direction, -1);
    EXPECT_EQ(state(w, ai).action, Action(Action::Move{XAxis::Right, YAxis::Down}));
}

// A walks right towards B. Bodies are 16 x 32 boxes standing on the positions; only the
// leading edge blocks, and only between units whose heights differ by 20 or less.
TEST(Walking, BodiesBlockWithinTwentyPixelsOfHeight) {
    for (const int dy : {0, 20, -20, 21, -21}) {
        SCOPED_TRACE("dy " + std::to_string(dy));
        StepWorld w;
        install_fixture(w);
        const Entity a =
            add_unit(w, {.x = 100, .intent = Intent::Move{XAxis::Right, YAxis::Centre}});
        const Entity b = add_unit(w, {.x = 140, .y = 100 + dy});
        w.steps(30);
        if (std::abs(dy) <= 20) {
            // 124 + 3 would put A's right edge inside B's body (132 .. 148): A stops at 124.
            EXPECT_EQ(position(w, a).x, 124);
            EXPECT_EQ(state(w, a).action, Action(Action::Idle{}));
        } else {
            EXPECT_GT(position(w, a).x, 148);
        }
        EXPECT_EQ(position(w, b), (Position{140, 100 + dy}));
    }
}

TEST(Walking, BlockedSidewaysADiagonalWalkSlides) {
    StepWorld w;
    install_fixture(w);
    const Entity a = add_unit(w, {.x = 124});
    add_unit(w, {.x = 140});
    w.step();  // bodies settle
    get<Intent>(w, a) = Intent::Move{XAxis::Right, YAxis::Down};
    w.step();
    EXPECT_EQ(position(w, a), (Position{124, 102}));  // entry 1: right 3 cancelled, down 2
    EXPECT_EQ(get<WalkingState>(w, a).step, 1u);      // advanced on the centre row
    EXPECT_EQ(state(w, a).action, Action(Action::Move{XAxis::Right, YAxis::Down}));

    // Walking purely sideways into it: Idle in the same step, the index kept.
    get<Intent>(w, a) = Intent::Move{XAxis::Right, YAxis::Centre};
    w.step();
    EXPECT_EQ(position(w, a), (Position{124, 102}));
    EXPECT_EQ(get<WalkingState>(w, a).step, 1u);
    EXPECT_EQ(state(w, a).action, Action(Action::Idle{}));
}

TEST(Walking, StaysInsideTheBoundary) {
    // The test world's boundary: x 0 ..= 320, y 70 ..= 150.
    struct Case {
        const char* name;
        int x, y;
        Intent intent;
        std::int8_t facing;
        Position after;
        bool walking;
    };
    const Case cases[] = {
        {"up past the top", 100, 71, Intent::Move{XAxis::Centre, YAxis::Up}, 1, {100, 71}, false},
        {"up onto the top", 100, 72, Intent::Move{XAxis::Centre, YAxis::Up}, 1, {100, 70}, true},
        {"right past the side",
         319,
         100,
         Intent::Move{XAxis::Right, YAxis::Centre},
         1,
         {319, 100},
         false},
        {"left past the side",
         2,
         100,
         Intent::Move{XAxis::Left, YAxis::Centre},
         -1,
         {2, 100},
         false},
        {"down past the bottom, sideways on",
         100,
         149,
         Intent::Move{XAxis::Right, YAxis::Down},
         1,
         {103, 149},
         true},
        {"outside, walking back in",
         100,
         60,
         Intent::Move{XAxis::Centre, YAxis::Down},
         1,
         {100, 62},
         true},
        {"outside, walking further out",
         100,
         60,
         Intent::Move{XAxis::Centre, YAxis::Up},
         1,
         {100, 60},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        install_fixture(w);
        const Entity u =
            add_unit(w, {.x = c.x, .y = c.y, .direction = c.facing, .intent = c.intent});
        w.step();
        EXPECT_EQ(position(w, u), c.after);
        EXPECT_EQ(state(w, u).action.is<Action::Move>(), c.walking);
    }
}

TEST(Walking, AnAttackStandsStill) {
    StepWorld w;
    install_fixture(w);
    const Entity u = add_unit(w, {.action = Action::Attack{AttackType::Swing},
                                  .intent = Intent::Move{XAxis::Right, YAxis::Centre}});
    get<Velocity>(w, u) = {5, 5};
    w.step();
    EXPECT_EQ(position(w, u), (Position{100, 100}));
    EXPECT_EQ(get<Velocity>(w, u), (Velocity{0, 0}));
    EXPECT_EQ(state(w, u).action, Action(Action::Attack{AttackType::Swing}));
}

TEST(OutOfBounds, RemovesWhatLeftTheArenaOneStepLate) {
    struct Case {
        int x, y;
        bool removed;
    };
    for (const Case c : {Case{-100, 0, false}, Case{420, 0, false}, Case{-101, 0, true},
                         Case{421, 0, true}, Case{0, 5000, false}, Case{-2147483647, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        StepWorld w;
        const Entity e = w.world.create_with(Position{c.x, c.y});
        w.step();
        EXPECT_TRUE(w.storage<Position>().contains(e));  // marked, still present
        w.step();
        EXPECT_EQ(w.storage<Position>().contains(e), !c.removed);
        EXPECT_EQ(w.world.is_alive(e), !c.removed);
    }

    // Moving: x 500 after the movement of step 1; present through step 2 (and moved by it),
    // gone from step 3.
    StepWorld w;
    const Entity e = w.world.create_with(Position{400, 100}, Velocity{100, 0});
    w.step();
    EXPECT_EQ(position(w, e).x, 500);
    w.step();
    EXPECT_EQ(position(w, e).x, 600);
    w.step();
    EXPECT_FALSE(w.world.is_alive(e));
}

}  // namespace
