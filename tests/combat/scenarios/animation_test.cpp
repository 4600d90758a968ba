// Which animation and frame a unit shows, and the draw order, in real logic steps.

#include "combat/systems/animation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/scenarios/fight_fixture.hpp"

namespace {

using namespace combat::testing;
namespace cc = combat::components;
using cc::animation::AnimationState;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::draw::Draw;
using cc::intent::Intent;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::HitType;
using combat::systems::animation::ACTION_TO_ANIMATION;
using platform::ecs::Entity;

TEST(Animation, TheActionChoosesAnimationAndFrame) {
    struct Case {
        Action action;
        std::uint32_t ticks;
        const char* animation;
        int frame;
        std::uint32_t length;
    };
    // One-frame actions show frame 0 whatever their ticks. Timed actions show the frame their
    // ticks name, so Swing at 2 ticks shows frame 2 of 3 and the throw at 5 shows frame 5 of 6.
    // The length is the animation's frame count.
    const Case cases[] = {
        {Action::Idle{}, 0, "idle", 0, 1},
        {Action::Defend{DefendType::Block}, 3, "block", 0, 1},
        {Action::Defend{DefendType::Dodge}, 3, "dodge", 0, 1},
        {Action::Dead{}, 2, "dead", 0, 1},
        {Action::Attack{AttackType::Swing}, 2, "swing", 2, 3},
        {Action::Attack{AttackType::ThrowDagger}, 5, "throw_dagger", 5, 6},
        {Action::AttackRecovery{}, 1, "recovery", 1, 3},
        {Action::Hit{HitType::Sliced}, 1, "hit", 1, 3},
        {Action::Death{"death"}, 2, "death", 2, 3},
        {Action::Death{"decapitate"}, 1, "decapitate", 1, 3},
        {Action::Entrance{}, 0, "entrance", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.debug_form());
        StepWorld w;
        install_fixture(w);
        // The unit faces left so the test can see that facing copied into Draw.
        const Entity u = add_unit(w, {.direction = -1, .action = c.action, .ticks = c.ticks});
        w.step();
        EXPECT_EQ(get<Draw>(w, u).animation, c.animation);
        EXPECT_EQ(get<AnimationState>(w, u).frame, static_cast<std::uint32_t>(c.frame));
        // The marker part shows that the drawn images come from that frame, and not only that
        // AnimationState names it.
        EXPECT_EQ(shown_frame(w, u), c.frame);
        EXPECT_EQ(get<Draw>(w, u).direction, -1);
        EXPECT_EQ(state(w, u).length, c.length);
    }
}

TEST(Animation, APlayOrderGivesLengthAndFrames) {
    StepWorld w;
    install_fixture(w);
    // Four entries over three frames: the length follows the order, and step k draws
    // frames[order[k]].
    w.resource<animation::SpriteData>()["knight"]["swing"].order =
        std::vector<std::int32_t>{0, 1, 1, 2};
    const Entity u = add_unit(w, {.action = Action::Attack{AttackType::Swing}});
    std::vector<int> shown;
    for (int k = 0; k < 4; ++k) {
        w.step();
        shown.push_back(shown_frame(w, u));
        EXPECT_EQ(state(w, u).length, 4u);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(state(w, u).action, Action(Action::Idle{}));  // ended after the fourth
}

TEST(Animation, AKindWithoutAnimationsKeepsItsPicture) {
    StepWorld w;
    install_fixture(w);
    // "ghost" has no SpriteData entry, so the step leaves the images and length set here alone,
    // yet still writes the animation name taken from the action.
    const Entity u = add_unit(w, {.kind = "ghost"});
    const std::vector<files::SpriteImage> images{body_part()};
    get<Draw>(w, u).images = images;
    state(w, u).length = 7;
    w.step();
    EXPECT_EQ(get<Draw>(w, u).images, images);
    EXPECT_EQ(state(w, u).length, 7u);
    EXPECT_EQ(get<Draw>(w, u).animation, "idle");
}

TEST(Animation, TheTableHasEveryActionThatOccurs) {
    // Move with both axes Centre and Hit Chopped are absent. The Death key is built at run time,
    // so entries match by the string's value.
    EXPECT_EQ(ACTION_TO_ANIMATION().size(), 23u);
    EXPECT_FALSE(ACTION_TO_ANIMATION().contains(Action::Move{XAxis::Centre, YAxis::Centre}));
    EXPECT_FALSE(ACTION_TO_ANIMATION().contains(Action::Hit{HitType::Chopped}));
    EXPECT_EQ(ACTION_TO_ANIMATION().at(Action::Move{XAxis::Left, YAxis::Up}), "walk");
    EXPECT_EQ(ACTION_TO_ANIMATION().at(Action::Death{std::string("decap") + "itate"}),
              "decapitate");
}

TEST(AnimationDeathTest, DataThatSlipsThroughStops) {
    // Each EXPECT_EXIT below runs its case in a child process that must exit with code 101 and
    // print the given text.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [](auto breakage, Action action, std::uint32_t ticks) {
        StepWorld w;
        install_fixture(w);
        breakage(w.resource<animation::SpriteData>()["knight"]);
        add_unit(w, {.action = action, .ticks = ticks});
        w.step();
    };
    EXPECT_EXIT(
        run([](files::AnimationMap& m) { m.erase("chop"); }, Action::Attack{AttackType::Chop}, 0),
        testing::ExitedWithCode(101), "chop not found in yaml");
    // Ticks 3 on the three-frame chop index one past its last frame.
    EXPECT_EXIT(run([](files::AnimationMap&) {}, Action::Attack{AttackType::Chop}, 3),
                testing::ExitedWithCode(101),
                "index out of range: the len is 3 but the index is 3");
    // An order entry that points at frame 5 of 3 stops the same way.
    EXPECT_EXIT(run([](files::AnimationMap& m) { m["chop"].order = std::vector<std::int32_t>{5}; },
                    Action::Attack{AttackType::Chop}, 0),
                testing::ExitedWithCode(101), "the len is 3 but the index is 5");
    // Hit Chopped is absent from ACTION_TO_ANIMATION, as the table test above also checks.
    EXPECT_EXIT(run([](files::AnimationMap&) {}, Action::Hit{HitType::Chopped}, 0),
                testing::ExitedWithCode(101), "animation not found in ACTION_TO_ANIMATION");
}

TEST(DrawOrder, HigherOnTheScreenIsDrawnFirst) {
    StepWorld w;
    const auto at = [&](int y) {
        return w.world.create_with(cc::movement::Position{0, y}, ::components::draw::RenderOrder{});
    };
    const std::vector<Entity> e{at(120), at(100), at(120), at(90), at(-5)};
    w.step();
    std::vector<std::uint64_t> order;
    for (Entity x : e) order.push_back(w.storage<::components::draw::RenderOrder>().get(x)->value);
    // Ranks go by ascending y, with ties by creation: -5 gets 0, 90 gets 1, 100 gets 2, and the
    // two at 120 get 3 and then 4 in the order they were made.
    EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 2, 4, 1, 0}));
}

}  // namespace
