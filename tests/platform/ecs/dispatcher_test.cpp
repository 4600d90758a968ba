#include "platform/ecs/dispatcher.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ecs/join.hpp"
#include "platform/ecs/world.hpp"

namespace ecs = platform::ecs;
using ecs::DispatcherBuilder;
using ecs::Entity;
using ecs::World;

namespace {

// Stand-ins for the combat components and resources: only their identity matters here.
namespace fight {
struct AiState {};
struct AnimationState {};
struct Body {};
struct Collided {};
struct Controller {};
struct DaggersInventory {};
struct Draw {};
struct Health {};
struct Intent {};
struct MustLive {};
struct Position {};
struct RenderOrder {};
struct SpawnPool {};
struct State {};
struct UnitType {};
struct Velocity {};
struct WalkingState {};
struct Weapon {};
struct SpriteData {};
struct CollisionBoxes {};
struct EncounterTextures {};
struct DamageTables {};
struct Boundary {};
struct CombatDone {};
}  // namespace fight

template <class R, class W>
struct Dummy {
    using Reads = R;
    using Writes = W;
    void run(ecs::SystemData<R, W>&) {}
};
template <class... Ts>
using R = std::tuple<Ts...>;
template <class... Ts>
using W = std::tuple<Ts...>;

DispatcherBuilder fight_schedule() {
    using namespace fight;
    DispatcherBuilder b;
    b.add(Dummy<R<Controller, State>, W<Intent>>{}, "commander", {});
    b.add(Dummy<R<Intent>, W<State>>{}, "player_direction", {"commander"});
    b.add(Dummy<R<Controller>, W<AiState>>{}, "set_ai_target", {});
    b.add(Dummy<R<AiState, Position, State, DaggersInventory>, W<Intent>>{}, "black_knight_ai",
          {"set_ai_target"});
    b.add(Dummy<R<Intent, AiState, Position>, W<State>>{}, "ai_direction", {"black_knight_ai"});
    b.add(Dummy<R<Intent>, W<State, DaggersInventory>>{}, "action",
          {"player_direction", "ai_direction"});
    b.add(Dummy<R<Health>, W<State>>{}, "entity_death", {"action"});
    b.add(Dummy<R<Health>, W<SpawnPool>>{}, "destroy_spawn_pool", {"entity_death"});
    b.add(Dummy<R<MustLive>, W<CombatDone>>{}, "check_end_of_combat", {"destroy_spawn_pool"});
    b.add(Dummy<R<>, W<SpawnPool>>{}, "spawn_control", {"entity_death", "destroy_spawn_pool"});
    b.add(Dummy<R<Intent>, W<State, Velocity, WalkingState>>{}, "velocity",
          {"player_direction", "ai_direction"});
    b.add(Dummy<R<Body, Position>, W<Velocity>>{}, "entity_collision", {"velocity"});
    b.add(Dummy<R<Boundary, Position, Intent>, W<Velocity>>{}, "restrict_movement_to_boundary",
          {"velocity"});
    b.add(Dummy<R<Velocity>, W<State, WalkingState>>{}, "confirm_velocity",
          {"restrict_movement_to_boundary", "entity_collision"});
    b.add(Dummy<R<Velocity>, W<Position>>{}, "movement", {"confirm_velocity"});
    b.add(Dummy<R<WalkingState, State>, W<AnimationState, Draw>>{}, "animation", {"movement"});
    b.add(Dummy<R<SpriteData, AnimationState, UnitType>, W<Draw, State>>{}, "update_image",
          {"animation"});
    b.add(Dummy<R<CollisionBoxes, EncounterTextures, Draw, Position>, W<Body, Weapon>>{},
          "update_bounding_boxes", {"update_image"});
    b.add(Dummy<R<EncounterTextures, Position, Body, Weapon>, W<Collided>>{}, "check_collisions",
          {"update_bounding_boxes"});
    b.add(Dummy<R<DamageTables, UnitType>, W<Collided, Health, State>>{}, "resolve_collisions",
          {"check_collisions"});
    b.add(Dummy<R<Position, SpriteData>, W<State>>{}, "state_updater", {"resolve_collisions"});
    b.add(Dummy<R<Position>, W<RenderOrder>>{}, "sort_render_by_y_position",
          {"resolve_collisions"});
    b.add(Dummy<R<Position>, W<>>{}, "out_of_bounds", {});
    return b;
}

using Stages = std::vector<std::vector<std::string>>;

const Stages kFightStages = {
    {"commander", "set_ai_target", "out_of_bounds"},
    {"player_direction"},
    {"black_knight_ai"},
    {"ai_direction"},
    {"action"},
    {"entity_death"},
    {"destroy_spawn_pool", "velocity"},
    {"check_end_of_combat", "spawn_control", "entity_collision"},
    {"restrict_movement_to_boundary"},
    {"confirm_velocity"},
    {"movement"},
    {"animation"},
    {"update_image"},
    {"update_bounding_boxes"},
    {"check_collisions"},
    {"resolve_collisions"},
    {"state_updater", "sort_render_by_y_position"},
};

TEST(DispatcherTest, PlacesTheFightScheduleIntoItsSeventeenStages) {
    DispatcherBuilder builder = fight_schedule();
    EXPECT_EQ(builder.stage_names(), kFightStages);
    EXPECT_EQ(builder.build(3).stage_names(), kFightStages);
}

// Each case registers systems in order; expect the stages that the placement rule gives.
struct PlacementCase {
    const char* what;
    DispatcherBuilder (*make)();
    Stages stages;
};

struct X {};
struct Y {};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, Places) { EXPECT_EQ(GetParam().make().stage_names(), GetParam().stages); }

INSTANTIATE_TEST_SUITE_P(
    Rules, PlacementTest,
    testing::Values(PlacementCase{"readers share a stage",
                                  [] {
                                      DispatcherBuilder b;
                                      b.add(Dummy<R<X>, W<>>{}, "a", {});
                                      b.add(Dummy<R<X>, W<>>{}, "b", {});
                                      return b;
                                  },
                                  {{"a", "b"}}},
                    PlacementCase{"a writer waits for a reader and a reader for a writer",
                                  [] {
                                      DispatcherBuilder b;
                                      b.add(Dummy<R<X>, W<>>{}, "a", {});
                                      b.add(Dummy<R<>, W<X>>{}, "b", {});
                                      b.add(Dummy<R<X>, W<>>{}, "c", {});
                                      return b;
                                  },
                                  {{"a", "c"}, {"b"}}},
                    PlacementCase{"a later system fills an earlier stage where it fits",
                                  [] {
                                      DispatcherBuilder b;
                                      b.add(Dummy<R<>, W<X>>{}, "a", {});
                                      b.add(Dummy<R<>, W<X>>{}, "b", {});
                                      b.add(Dummy<R<>, W<X>>{}, "c", {});
                                      b.add(Dummy<R<>, W<Y>>{}, "d", {"b"});
                                      b.add(Dummy<R<Y>, W<>>{}, "e", {});
                                      return b;
                                  },
                                  {{"a", "e"}, {"b"}, {"c", "d"}}},
                    PlacementCase{"a dependency without conflict still means a later stage",
                                  [] {
                                      DispatcherBuilder b;
                                      b.add(Dummy<R<>, W<>>{}, "a", {});
                                      b.add(Dummy<R<>, W<>>{}, "b", {"a"});
                                      b.add(Dummy<R<>, W<>>{}, "c", {});
                                      return b;
                                  },
                                  {{"a", "c"}, {"b"}}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(DispatcherDeathTest, RefusesDuplicateNamesAndUnknownDependencies) {
    EXPECT_EXIT(
        {
            DispatcherBuilder b;
            b.add(Dummy<R<>, W<>>{}, "movement", {});
            b.add(Dummy<R<>, W<>>{}, "movement", {});
        },
        testing::ExitedWithCode(101), "a system named \"movement\" is already registered");
    EXPECT_EXIT(
        {
            DispatcherBuilder b;
            b.add(Dummy<R<>, W<>>{}, "movement", {"confirm_velocity"});
        },
        testing::ExitedWithCode(101),
        "system \"movement\" depends on \"confirm_velocity\", which is not registered before it");
}

struct Tally {
    int value = 0;
};
struct Counter {
    int value = 0;
};

struct UsesTally {
    using Reads = std::tuple<Counter>;
    using Writes = std::tuple<Tally>;
    void run(ecs::SystemData<Reads, Writes>& data) {
        for (auto [c] : ecs::join(data.read<Counter>()))
            data.resource_mut<Tally>().value += c.value;
    }
};

TEST(DispatcherDeathTest, MissingResourceStopsWhenTheSystemRuns) {
    World world;
    world.register_component<Counter>();
    auto dispatcher = DispatcherBuilder().add(UsesTally{}, "tally", {}).build(2);
    EXPECT_EXIT(dispatcher.dispatch(world), testing::ExitedWithCode(101),
                "system \"tally\" needs .*Tally, which the world does not hold");
    world.insert_resource(Tally{});
    world.create_with(Counter{2});
    world.create_with(Counter{3});
    dispatcher.dispatch(world);
    EXPECT_EQ(world.resource<Tally>().value, 5);
}

TEST(DispatcherDeathTest, WorkersFromTheEnvironment) {
    ::setenv("HARROWMEREFEN_WORKERS", "3", 1);
    EXPECT_EQ(ecs::default_workers(), 3u);
    EXPECT_EQ(DispatcherBuilder().build().workers(), 3u);
    ::setenv("HARROWMEREFEN_WORKERS", "0", 1);
    EXPECT_EXIT(ecs::default_workers(), testing::ExitedWithCode(101),
                "HARROWMEREFEN_WORKERS must be a whole number from 1 up, not \"0\"");
    ::setenv("HARROWMEREFEN_WORKERS", "4x", 1);
    EXPECT_EXIT(ecs::default_workers(), testing::ExitedWithCode(101), "not \"4x\"");
    ::unsetenv("HARROWMEREFEN_WORKERS");
    EXPECT_GE(ecs::default_workers(), 1u);
}

}  // namespace
