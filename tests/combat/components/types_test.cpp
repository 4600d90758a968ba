/*
 * Checks that the combat components, resources and tables live under their module paths, that
 * their defaults are the spawn values, and that DamageTables keeps its own copy of the damage map.
 * It ends by preparing a world with the fight resources and storing components on two entities.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "combat/components/ai.hpp"
#include "combat/components/animation.hpp"
#include "combat/components/collision.hpp"
#include "combat/components/daggers.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/spawn.hpp"
#include "combat/components/state.hpp"
#include "combat/damage.hpp"
#include "combat/fight_world.hpp"
#include "combat/systems/boundary.hpp"
#include "combat/systems/health.hpp"
#include "components/draw.hpp"
#include "platform/ecs/type_info.hpp"
#include "platform/ecs/world.hpp"

namespace {

namespace cc = combat::components;
using platform::ecs::type_name;

// The world names storages and resources by these paths in its messages.
TEST(CombatComponentsTest, TypesLiveUnderTheirModulePaths) {
    // Each pair compares the string that `type_name` reports with the full namespace path. These
    // are the names the world uses in its messages.
    const std::pair<std::string_view, std::string_view> cases[]{
        {type_name<cc::ai::AiState>(), "combat::components::ai::AiState"},
        {type_name<cc::animation::AnimationState>(),
         "combat::components::animation::AnimationState"},
        {type_name<cc::collision::Body>(), "combat::components::collision::Body"},
        {type_name<cc::collision::Collided>(), "combat::components::collision::Collided"},
        {type_name<cc::collision::Weapon>(), "combat::components::collision::Weapon"},
        {type_name<cc::daggers::DaggersInventory>(),
         "combat::components::daggers::DaggersInventory"},
        {type_name<cc::draw::Draw>(), "combat::components::draw::Draw"},
        {type_name<cc::draw::Palette>(), "combat::components::draw::Palette"},
        {type_name<cc::health::Health>(), "combat::components::health::Health"},
        {type_name<cc::health::MustLive>(), "combat::components::health::MustLive"},
        {type_name<cc::identity::UnitType>(), "combat::components::identity::UnitType"},
        {type_name<cc::intent::Intent>(), "combat::components::intent::Intent"},
        {type_name<cc::movement::Controller>(), "combat::components::movement::Controller"},
        {type_name<cc::movement::Position>(), "combat::components::movement::Position"},
        {type_name<cc::movement::Velocity>(), "combat::components::movement::Velocity"},
        {type_name<cc::movement::WalkingState>(), "combat::components::movement::WalkingState"},
        {type_name<cc::spawn::SpawnPool>(), "combat::components::spawn::SpawnPool"},
        {type_name<cc::state::State>(), "combat::components::state::State"},
        {type_name<components::draw::RenderOrder>(), "components::draw::RenderOrder"},
        {type_name<combat::damage::DamageTables>(), "combat::damage::DamageTables"},
        {type_name<combat::systems::health::CombatDone>(), "combat::systems::health::CombatDone"},
        {type_name<combat::systems::boundary::Boundary>(), "combat::systems::boundary::Boundary"},
    };
    // Structured bindings walk the pairs, and every mismatch is reported, not just the first.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// A fresh unit has 20 of 20 health and 10 of 10 daggers, animation frame 0, render order 0 and no
// velocity. Its Body and Weapon have no parts or bounds yet, and the fight is not marked done.
TEST(CombatComponentsTest, DefaultsAreTheSpawnValues) {
    EXPECT_EQ(cc::health::Health{}, (cc::health::Health{20, 20}));
    EXPECT_EQ(cc::daggers::DaggersInventory{}, (cc::daggers::DaggersInventory{10, 10}));
    EXPECT_EQ(cc::animation::AnimationState{}.frame, 0u);
    EXPECT_EQ(components::draw::RenderOrder{}.value, 0u);
    EXPECT_EQ(cc::movement::Velocity{}, (cc::movement::Velocity{0, 0}));
    EXPECT_TRUE(cc::intent::Intent{}.is<cc::intent::Intent::Idle>());
    EXPECT_FALSE(cc::collision::Body{}.parts.has_value());
    EXPECT_FALSE(cc::collision::Body{}.bounds.has_value());
    EXPECT_FALSE(cc::collision::Weapon{}.parts.has_value());
    EXPECT_FALSE(combat::systems::health::CombatDone{}.value);

    // A default State starts in Entrance, with zero length and ticks and facing 1, which is also
    // Draw's default direction.
    const cc::state::State state;
    EXPECT_EQ(state.action, cc::state::Action::Entrance{});
    EXPECT_EQ(state.length, 0u);
    EXPECT_EQ(state.ticks, 0u);
    EXPECT_EQ(state.direction, 1);
    EXPECT_EQ(cc::draw::Draw{}.direction, 1);

    // The spawn template holds that same default State and no AI or controller, and starts at
    // position (0, 0).
    const cc::spawn::UnitTemplate unit;
    EXPECT_EQ(unit.state, state);
    EXPECT_FALSE(unit.ai.has_value());
    EXPECT_FALSE(unit.controller.has_value());
    EXPECT_EQ(unit.position, (cc::movement::Position{0, 0}));
}

// The tables are built from the map and then the map is changed to 9. The lookup still answers 4,
// so the tables hold a copy. An attack or kind that is not listed gives nullopt rather than 0.
TEST(CombatComponentsTest, DamageTablesCopyTheDamageMap) {
    files::DamageMap map;
    map["knight"]["chop"] = 4;
    const combat::damage::DamageTables tables(map);
    map["knight"]["chop"] = 9;
    EXPECT_EQ(tables.find("knight", "chop"), 4u);
    EXPECT_EQ(tables.find("knight", "swing"), std::nullopt);
    EXPECT_EQ(tables.find("dagger", "chop"), std::nullopt);
}

// The 19 components and the resources, as an encounter world holds them.
TEST(CombatComponentsTest, AWorldHoldsThemAll) {
    // The boundary's fourth value, 190, is what y_max reads back below. The resources are moved
    // into the world by `prepare_world`.
    platform::ecs::World world;
    combat::FightResources resources;
    resources.boundary = {10, 20, 300, 190};
    combat::prepare_world(world, std::move(resources));

    // The spawner's entity id is stored as the unit's AI target, so the test can check that ids
    // round-trip through a component.
    const auto spawner = world.create_with(cc::spawn::SpawnPool{}, cc::health::MustLive{});
    const auto unit = world.create_with(
        cc::state::State{.action = cc::state::Action::Death{"death"}, .direction = -1},
        cc::ai::AiState{.name = "black_knight", .target = spawner});
    // ASSERT_NE ends the test here if the unit has no State, so the dereference on the next line
    // never sees null.
    ASSERT_NE(world.storage<cc::state::State>().get(unit), nullptr);
    EXPECT_EQ(world.storage<cc::state::State>().get(unit)->action,
              cc::state::Action::Death{"death"});
    EXPECT_EQ(world.storage<cc::ai::AiState>().get(unit)->target, spawner);
    EXPECT_TRUE(world.storage<cc::health::MustLive>().contains(spawner));
    EXPECT_EQ(world.resource<combat::systems::boundary::Boundary>().y_max, 190);
}

}  // namespace
