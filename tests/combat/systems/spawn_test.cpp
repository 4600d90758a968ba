// Spawn pools: units made from templates, counted while alive, pools removed when spent.
#include "combat/systems/spawn.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "combat/components/animation.hpp"
#include "combat/components/collision.hpp"
#include "combat/components/daggers.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/intent.hpp"
#include "combat/step_world.hpp"
#include "components/draw.hpp"
#include "platform/ecs/join.hpp"

namespace {

namespace cc = combat::components;
using cc::spawn::SpawnPool;
using cc::spawn::UnitTemplate;
using combat::testing::StepWorld;
using platform::ecs::Entity;

// Only units whose components have landed hold a UnitType, so this count lags a spawn by one step.
std::size_t units(StepWorld& w) { return w.storage<cc::identity::UnitType>().size(); }

// The entities that hold a UnitType, in index order.
std::vector<Entity> unit_entities(StepWorld& w) {
    std::vector<Entity> out;
    for (auto [e, type] :
         platform::ecs::join(w.world.entities(), w.storage<cc::identity::UnitType>())) {
        // The join also yields the component, but only the entity is kept.
        static_cast<void>(type);
        out.push_back(e);
    }
    return out;
}

// The spawn point goes into points, while the template keeps position (0, 0) and direction 1 even
// though the point faces -1. The pool starts with one unit to spawn and at most one alive.
TEST(SpawnPoolTest, CreateKeepsThePointApartFromTheTemplate) {
    const SpawnPool pool = SpawnPool::create("knight", 60, 120, -1);
    EXPECT_EQ(pool.unit_template.unit_type, "knight");
    EXPECT_EQ(pool.unit_template.position, (cc::movement::Position{0, 0}));
    EXPECT_EQ(pool.unit_template.state.direction, 1);
    EXPECT_EQ(pool.points, (std::vector<cc::spawn::SpawnPoint>{{60, 120, -1}}));
    EXPECT_EQ(pool.remaining, 1u);
    EXPECT_EQ(pool.max_alive, 1u);
    EXPECT_TRUE(pool.spawned.empty());
    // A default-constructed pool also holds a knight template.
    EXPECT_EQ(SpawnPool{}.unit_template.unit_type, "knight");
}

TEST(SpawnPoolTest, SettersReplaceTheTemplatesParts) {
    SpawnPool pool = SpawnPool::create("knight", 0, 0, 1);
    // The next call replaces both the name and the two colours stored here.
    pool.set_palette("old", {{1, 2, 3, 4}, {5, 6, 7, 8}});
    pool.set_palette("blue_knight", {{9, 9, 9, 255}});
    EXPECT_EQ(pool.unit_template.palette, (cc::draw::Palette{"blue_knight", {{9, 9, 9, 255}}}));

    const std::vector<files::SpriteImage> images{
        {.sheet = "knight.cel", .image = 3, .x = -4, .y = 0, .image_type = {}}};
    // set_draw stores the images, the animation name and the direction as the template's Draw.
    pool.set_draw(images, "entrance", -1);
    EXPECT_EQ(pool.unit_template.draw, (cc::draw::Draw{images, "entrance", -1}));

    // A non-zero step counter, to show that setting new steps leaves it alone.
    pool.unit_template.walking_state.step = 2;
    files::StepDistance steps;
    steps.x_axis = {{{-1, 0}}, {{0, 0}}, {{1, 0}}};
    steps.y_axis = {{{0, -1}}, {{0, 0}}, {{0, 1}}};
    pool.set_walking_steps(steps);
    EXPECT_EQ(pool.unit_template.walking_state.x_steps, steps.x_axis);
    EXPECT_EQ(pool.unit_template.walking_state.y_steps, steps.y_axis);
    EXPECT_EQ(pool.unit_template.walking_state.step, 2u);
}

// A pool left at its defaults spawns one unit. After that unit dies, the pool is deleted rather
// than refilled.
TEST(SpawnTest, ADefaultPoolSpawnsOnceAndNeverAgain) {
    StepWorld w;
    SpawnPool pool;
    pool.unit_template = combat::testing::knight(100, 110);
    const Entity spawner = w.world.create_with(pool);

    // The entity exists at once but its components arrive a step later, so there is no UnitType
    // yet.
    w.step();  // the unit is created, its components still queued
    EXPECT_EQ(units(w), 0u);
    const auto& p = *w.get<SpawnPool>(spawner);
    // The spawn used up the one unit that remained.
    EXPECT_EQ(p.remaining, 0u);
    ASSERT_EQ(p.spawned.size(), 1u);
    // spawned holds indices; the entity table maps one back to the current entity.
    const Entity unit = w.world.entities().entity(*p.spawned.begin());
    EXPECT_TRUE(w.world.is_alive(unit));

    w.step();  // it enters the fight
    EXPECT_EQ(unit_entities(w), std::vector<Entity>{unit});
    ASSERT_NE(w.get<cc::state::State>(unit), nullptr);
    // A new unit enters the fight in the Entrance action.
    EXPECT_EQ(w.get<cc::state::State>(unit)->action, cc::state::Action::Entrance{});

    ASSERT_TRUE(w.world.destroy(unit));
    // The destroyed unit's index is dropped from spawned; with nothing remaining, the pool is
    // marked for deletion.
    w.step();  // the pool forgets it, spawns nothing and is deleted
    EXPECT_EQ(units(w), 0u);
    EXPECT_TRUE(w.get<SpawnPool>(spawner)->spawned.empty());
    w.step();
    // As with units, deletion takes effect a step later.
    EXPECT_FALSE(w.world.is_alive(spawner));
    w.steps(3);
    EXPECT_EQ(units(w), 0u);
    // No entities are left at all.
    EXPECT_EQ(w.world.entities().settled().count(), 0u);
}

// With 5 to spawn and 2 allowed alive, the pool fills both places at once and replaces a loss in
// the step that finds it.
TEST(SpawnTest, APoolRefillsUpToMaxAliveFromWhatRemains) {
    StepWorld w;
    SpawnPool pool;
    pool.unit_template = combat::testing::knight(100, 110);
    pool.remaining = 5;
    pool.max_alive = 2;
    const Entity spawner = w.world.create_with(pool);

    w.steps(2);
    const auto first = unit_entities(w);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(w.get<SpawnPool>(spawner)->remaining, 3u);

    w.step();  // nobody died: no new unit
    EXPECT_EQ(w.get<SpawnPool>(spawner)->remaining, 3u);

    ASSERT_TRUE(w.world.destroy(first[0]));
    w.step();  // forgotten and replaced in the same step; the replacement takes the freed index
    const auto& p = *w.get<SpawnPool>(spawner);
    EXPECT_EQ(p.remaining, 2u);
    // The set holds the same two indices because the replacement reuses the destroyed unit's
    // index.
    EXPECT_EQ(p.spawned, (std::set<std::uint32_t>{first[0].index, first[1].index}));
    // The replacement's components are still queued.
    EXPECT_EQ(units(w), 1u);
    w.step();
    const auto now = unit_entities(w);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].index, first[0].index);
    // It has the same index and the next generation, so the old handle does not name the new unit.
    EXPECT_EQ(now[0].generation.value, first[0].generation.value + 1);
    EXPECT_EQ(now[1], first[1]);
}

// A pool with nothing to spawn is deleted in its first step, and its MustLive goes with it.
TEST(SpawnTest, AnEmptySpentPoolIsDeletedInItsFirstStep) {
    StepWorld w;
    SpawnPool pool;
    pool.remaining = 0;
    const Entity spawner = w.world.create_with(pool, cc::health::MustLive{});
    w.step();
    EXPECT_TRUE(w.world.is_alive(spawner));  // deleted, still counted in this step
    EXPECT_EQ(units(w), 0u);
    w.step();
    EXPECT_FALSE(w.world.is_alive(spawner));
    EXPECT_EQ(w.storage<cc::health::MustLive>().size(), 0u);
}

// An index counts as dead when no live entity holds it or the entity there has no Health. An
// entity destroyed but not yet removed by maintain still counts as alive; the result follows the
// set's order.
TEST(SpawnTest, DeadSpawnedIndices) {
    StepWorld w;
    const Entity healthy = w.world.create_with(cc::health::Health{});
    const Entity no_health = w.world.create();
    const Entity deleting = w.world.create_with(cc::health::Health{});  // deleted, not yet gone
    const Entity gone = w.world.create_with(cc::health::Health{});
    const Entity reused = w.world.create_with(cc::health::Health{});
    ASSERT_TRUE(w.world.destroy(gone));
    ASSERT_TRUE(w.world.destroy(reused));
    // maintain removes the two destroyed entities, so the next create can take reused's index, as
    // asserted below.
    w.world.maintain();
    const Entity successor = w.world.create();  // takes reused's index, without a Health yet
    ASSERT_EQ(successor.index, reused.index);
    // Destroyed after the maintain, so the entity is still present for the call.
    ASSERT_TRUE(w.world.destroy(deleting));
    // An index that no entity has ever had.
    const std::uint32_t never = 40;

    const std::set<std::uint32_t> spawned{healthy.index, no_health.index, deleting.index,
                                          gone.index,    reused.index,    never};
    const auto dead = combat::systems::spawn::collect_dead_spawned(spawned, w.world.entities(),
                                                                   w.storage<cc::health::Health>());
    EXPECT_EQ(dead, (std::vector<std::uint32_t>{no_health.index, gone.index, reused.index, never}));
}

// Every unit gets the whole component set: template copies and the spawn values.
TEST(SpawnTest, UnitsGetTheirComponentsFromTheTemplate) {
    struct Case {
        std::string name;
        bool controller;
        bool ai;
    };
    const std::vector<Case> cases{
        {"controller", true, false},
        {"ai", false, true},
        {"both: the controller wins", true, true},
        {"neither", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        UnitTemplate t = combat::testing::knight(60, 120, -1);
        t.state = {.action = cc::state::Action::Death{"decapitate"},
                   .length = 3,
                   .ticks = 2,
                   .direction = -1};
        t.palette = {"red_knight", {{1, 2, 3, 255}}};
        t.draw = {{{.sheet = "knight.cel", .image = 7, .x = 0, .y = 0, .image_type = {}}},
                  "entrance",
                  -1};
        // An extra entity for the AiState to name as its target.
        const Entity other = w.world.create();
        if (c.controller) t.controller = cc::movement::Controller{1, -1, true, 4, 5, 2};
        if (c.ai) t.ai = cc::ai::AiState{"black_knight", other, 80, 100, 4};
        const Entity u = w.add_unit(t);

        EXPECT_EQ(w.get<cc::identity::UnitType>(u)->name, "knight");
        EXPECT_EQ(*w.get<cc::movement::Position>(u), (cc::movement::Position{60, 120}));
        // Intent, velocity, animation frame and render order start fresh instead of coming from
        // the template.
        EXPECT_EQ(*w.get<cc::intent::Intent>(u), cc::intent::Intent{});
        EXPECT_EQ(*w.get<cc::movement::WalkingState>(u), t.walking_state);
        EXPECT_EQ(*w.get<cc::movement::Velocity>(u), (cc::movement::Velocity{0, 0}));
        EXPECT_EQ(w.get<cc::animation::AnimationState>(u)->frame, 0u);
        EXPECT_EQ(w.get<components::draw::RenderOrder>(u)->value, 0u);
        EXPECT_EQ(*w.get<cc::draw::Draw>(u), t.draw);
        EXPECT_EQ(*w.get<cc::draw::Palette>(u), t.palette);
        EXPECT_EQ(*w.get<cc::state::State>(u), t.state);
        // For this template, Health and daggers come out full: 20 of 20 and 10 of 10.
        EXPECT_EQ(*w.get<cc::health::Health>(u), (cc::health::Health{20, 20}));
        EXPECT_EQ(*w.get<cc::collision::Body>(u), cc::collision::Body{});
        EXPECT_EQ(*w.get<cc::collision::Weapon>(u), cc::collision::Weapon{});
        EXPECT_EQ(*w.get<cc::daggers::DaggersInventory>(u),
                  (cc::daggers::DaggersInventory{10, 10}));
        EXPECT_EQ(w.get<cc::movement::Controller>(u) != nullptr, c.controller);
        if (c.controller) {
            EXPECT_EQ(*w.get<cc::movement::Controller>(u), *t.controller);
        }
        // A controller excludes the AI: with both set, only the Controller is added.
        EXPECT_EQ(w.get<cc::ai::AiState>(u) != nullptr, c.ai && !c.controller);
        if (c.ai && !c.controller) {
            EXPECT_EQ(*w.get<cc::ai::AiState>(u), *t.ai);
        }
        // The unit gets no SpawnPool of its own and no Collided.
        EXPECT_EQ(w.get<SpawnPool>(u), nullptr);
        EXPECT_EQ(w.get<cc::collision::Collided>(u), nullptr);
    }
}

// Two units from the same pool each get their own palette, walking steps and draw images.
TEST(SpawnTest, UnitsOwnTheirCopies) {
    StepWorld w;
    SpawnPool pool;
    pool.unit_template = combat::testing::knight(100, 110);
    pool.set_draw({{.sheet = "knight.cel", .image = 1, .x = 0, .y = 0, .image_type = {}}},
                  "entrance", 1);
    pool.set_palette("blue_knight", {{0, 0, 255, 255}});
    pool.remaining = 2;
    pool.max_alive = 2;
    const Entity spawner = w.world.create_with(pool);
    w.steps(2);
    const auto both = unit_entities(w);
    ASSERT_EQ(both.size(), 2u);

    // Clearing these in the first unit must change neither the template nor the second unit.
    w.get<cc::draw::Palette>(both[0])->colours.clear();
    w.get<cc::movement::WalkingState>(both[0])->x_steps.clear();
    w.get<cc::draw::Draw>(both[0])->images.clear();
    const UnitTemplate& t = w.get<SpawnPool>(spawner)->unit_template;
    // pool is the local copy made before create_with, so this equality shows the stored template
    // is untouched.
    EXPECT_EQ(t, pool.unit_template);
    EXPECT_EQ(*w.get<cc::draw::Palette>(both[1]), t.palette);
    EXPECT_EQ(*w.get<cc::movement::WalkingState>(both[1]), t.walking_state);
    EXPECT_EQ(w.get<cc::draw::Draw>(both[1])->images, t.draw.images);
}

}  // namespace
