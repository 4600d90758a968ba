// Timed actions and thrown daggers, in real logic steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/scenarios/fight_fixture.hpp"

namespace {

using namespace combat::testing;
namespace cc = combat::components;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::draw::Draw;
using cc::intent::Intent;
using cc::movement::Position;
using cc::movement::Velocity;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::HitType;
using platform::ecs::Entity;

// The actions and frames of a unit over the next steps.
std::vector<std::pair<std::string, int>> play(StepWorld& w, Entity u, int steps) {
    std::vector<std::pair<std::string, int>> out;
    for (int k = 0; k < steps; ++k) {
        w.step();
        out.emplace_back(state(w, u).action.debug_form(), shown_frame(w, u));
    }
    return out;
}

TEST(Timed, ActionsLastTheirAnimation) {
    using Steps = std::vector<std::pair<std::string, int>>;
    {
        SCOPED_TRACE("a two-frame attack: frame 0, frame 1, then Idle");
        StepWorld w;
        install_fixture(w);
        w.resource<animation::SpriteData>()["knight"]["chop"] = frames(2, true);
        const Entity u = add_unit(w, {.action = Action::Attack{AttackType::Chop}});
        EXPECT_EQ(play(w, u, 3), (Steps{{"Attack(Chop)", 0}, {"Idle", 1}, {"Idle", 0}}));
    }
    {
        SCOPED_TRACE("a defence lasts one step");
        StepWorld w;
        install_fixture(w);
        const Entity u = add_unit(w, {.action = Action::Defend{DefendType::Dodge}});
        EXPECT_EQ(play(w, u, 2), (Steps{{"Idle", 0}, {"Idle", 0}}));
    }
    {
        // Hit in the first step (late in it), the 3-frame reaction shows frames 1 and 2.
        SCOPED_TRACE("a hit reaction");
        StepWorld w;
        install_fixture(w);
        add_unit(w, {.action = Action::Attack{AttackType::Swing}});
        const Entity u = add_unit(w, {.x = 116});
        EXPECT_EQ(play(w, u, 4),
                  (Steps{{"Hit(Sliced)", 0}, {"Hit(Sliced)", 1}, {"Idle", 2}, {"Idle", 0}}));
    }
    {
        SCOPED_TRACE("dying ends in Dead at the last frame");
        StepWorld w;
        install_fixture(w);
        const Entity u = add_unit(w, {.action = Action::Death{"death"}});
        EXPECT_EQ(play(w, u, 3),
                  (Steps{{"Death(\"death\")", 0}, {"Death(\"death\")", 1}, {"Dead", 2}}));
        w.step();  // deleted by the death system ...
        EXPECT_TRUE(w.world.is_alive(u));
        w.step();  // ... and gone at the next maintenance
        EXPECT_FALSE(w.world.is_alive(u));
    }
}

TEST(Daggers, ThrownAtFrameFourFacingLeft) {
    StepWorld w;
    install_fixture(w);
    const Entity thrower =
        add_unit(w, {.y = 120, .direction = -1, .action = Action::Attack{AttackType::ThrowDagger}});
    w.steps(5);  // frames 0 to 4; the dagger is made at the end of the fifth step
    EXPECT_EQ(shown_frame(w, thrower), 4);
    const Entity dagger{thrower.index + 1, {}};
    EXPECT_TRUE(w.world.is_alive(dagger));
    EXPECT_FALSE(w.storage<Position>().contains(dagger));  // its components come next step

    w.step();  // present, and moving in this step already
    EXPECT_EQ(position(w, dagger), (Position{75, 120}));
    EXPECT_EQ(get<Velocity>(w, dagger), (Velocity{-20, 0}));
    EXPECT_EQ(get<cc::identity::UnitType>(w, dagger).name, "dagger");
    const Draw& d = get<Draw>(w, dagger);
    EXPECT_EQ(d.animation, "fly");
    EXPECT_EQ(d.direction, -1);
    EXPECT_EQ(d.images, dagger_animations().at("fly").frames[0].images);
    EXPECT_FALSE(w.storage<cc::state::State>().contains(dagger));
    EXPECT_FALSE(w.storage<cc::collision::Body>().contains(dagger));
    // Drawn after its thrower, at the same height with a higher index.
    const auto& order = w.storage<::components::draw::RenderOrder>();
    EXPECT_EQ(order.get(dagger)->value, order.get(thrower)->value + 1);
    EXPECT_EQ(state(w, thrower).action, Action(Action::Idle{}));  // six frames played

    w.step();
    EXPECT_EQ(position(w, dagger), (Position{55, 120}));
    EXPECT_EQ(d.images, dagger_animations().at("fly").frames[0].images);
}

TEST(Daggers, AThrowThatEndsBeforeFrameFourThrowsNothing) {
    StepWorld w;
    install_fixture(w);
    w.resource<animation::SpriteData>()["knight"]["throw_dagger"] = frames(4, true);
    const Entity thrower = add_unit(w, {.action = Action::Attack{AttackType::ThrowDagger}});
    w.steps(6);
    EXPECT_EQ(state(w, thrower).action, Action(Action::Idle{}));
    EXPECT_EQ(w.storage<Position>().size(), 1u);
    EXPECT_EQ(w.world.create().index, thrower.index + 1);  // no entity was made
}

// The dagger flies 20 pixels a step from x 105 and strikes the knight at 150 in the second
// step of its flight, whatever its defence: 3 points, a hit, and the dagger is gone.
TEST(Daggers, StrikeForThreeAndVanish) {
    for (const Action& defence : {Action(Action::Idle{}), Action(Action::Defend{DefendType::Dodge}),
                                  Action(Action::Defend{DefendType::Block})}) {
        SCOPED_TRACE(defence.debug_form());
        StepWorld w;
        install_fixture(w);
        const Entity thrower = add_unit(w, {.action = Action::Attack{AttackType::ThrowDagger}});
        const Entity victim = add_unit(w, {.x = 150, .direction = -1});
        const Entity dagger{victim.index + 1, {}};
        w.steps(6);
        EXPECT_EQ(position(w, dagger), (Position{125, 100}));
        EXPECT_EQ(health(w, victim), 20);
        state(w, victim).action = defence;

        testing::internal::CaptureStdout();
        w.step();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "deleting entity " + dagger.debug_form() + "\n");
        EXPECT_EQ(out, "deleting entity Entity(2, Generation(1))\n");
        EXPECT_EQ(health(w, victim), 17);
        EXPECT_EQ(state(w, victim).action, Action(Action::Hit{HitType::Sliced}));
        EXPECT_EQ(health(w, thrower), 20);

        w.step();
        EXPECT_FALSE(w.world.is_alive(dagger));
    }
}

}  // namespace
