// One dispatch of the fight's schedule shape: 23 tiny systems with the reads and writes of the
// combat systems, over 10 entities. What this measures is the per-step overhead of the
// dispatcher (placement is done once; stage hand-offs, access lookups and joins per step).
#include <benchmark/benchmark.h>

#include <tuple>
#include <type_traits>

#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/join.hpp"
#include "platform/ecs/world.hpp"

namespace ecs = platform::ecs;

namespace {

template <int N>
struct Component {
    int v = 0;
};
template <int N>
struct Resource {
    static constexpr bool is_resource = true;
    int v = 0;
};

template <class T, class = void>
struct resource_type : std::false_type {};
template <class T>
struct resource_type<T, std::void_t<decltype(T::is_resource)>> : std::true_type {};

// Sums what it reads and bumps what it writes, visiting every holder.
template <class Reads_, class Writes_>
struct Tiny;
template <class... R, class... W>
struct Tiny<std::tuple<R...>, std::tuple<W...>> {
    using Reads = std::tuple<R...>;
    using Writes = std::tuple<W...>;
    void run(ecs::SystemData<Reads, Writes>& data) {
        int sum = 0;
        auto read_one = [&]<class T>(T*) {
            if constexpr (resource_type<T>::value) {
                sum += data.template resource<T>().v;
            } else {
                for (auto [c] : ecs::join(data.template read<T>())) sum += c.v;
            }
        };
        auto write_one = [&]<class T>(T*) {
            if constexpr (resource_type<T>::value) {
                ++data.template resource_mut<T>().v;
            } else {
                for (auto [c] : ecs::join(data.template write<T>())) c.v += 1;
            }
        };
        (read_one(static_cast<R*>(nullptr)), ...);
        (write_one(static_cast<W*>(nullptr)), ...);
        static_cast<void>(read_one);
        static_cast<void>(write_one);
        benchmark::DoNotOptimize(sum);
    }
};

using Controller = Component<0>;
using State = Component<1>;
using Intent = Component<2>;
using AiState = Component<3>;
using Position = Component<4>;
using DaggersInventory = Component<5>;
using Health = Component<6>;
using SpawnPool = Component<7>;
using MustLive = Component<8>;
using Velocity = Component<9>;
using WalkingState = Component<10>;
using Body = Component<11>;
using AnimationState = Component<12>;
using Draw = Component<13>;
using UnitType = Component<14>;
using Weapon = Component<15>;
using Collided = Component<16>;
using RenderOrder = Component<17>;
using CombatDone = Resource<0>;
using Boundary = Resource<1>;
using SpriteData = Resource<2>;
using CollisionBoxes = Resource<3>;
using EncounterTextures = Resource<4>;
using DamageTables = Resource<5>;

template <class... Ts>
using L = std::tuple<Ts...>;

ecs::DispatcherBuilder schedule() {
    ecs::DispatcherBuilder b;
    b.add(Tiny<L<Controller, State>, L<Intent>>{}, "commander", {});
    b.add(Tiny<L<Intent>, L<State>>{}, "player_direction", {"commander"});
    b.add(Tiny<L<Controller>, L<AiState>>{}, "set_ai_target", {});
    b.add(Tiny<L<AiState, Position, State, DaggersInventory>, L<Intent>>{}, "black_knight_ai",
          {"set_ai_target"});
    b.add(Tiny<L<Intent, AiState, Position>, L<State>>{}, "ai_direction", {"black_knight_ai"});
    b.add(Tiny<L<Intent>, L<State, DaggersInventory>>{}, "action",
          {"player_direction", "ai_direction"});
    b.add(Tiny<L<Health>, L<State>>{}, "entity_death", {"action"});
    b.add(Tiny<L<Health>, L<SpawnPool>>{}, "destroy_spawn_pool", {"entity_death"});
    b.add(Tiny<L<MustLive>, L<CombatDone>>{}, "check_end_of_combat", {"destroy_spawn_pool"});
    b.add(Tiny<L<>, L<SpawnPool>>{}, "spawn_control", {"entity_death", "destroy_spawn_pool"});
    b.add(Tiny<L<Intent>, L<State, Velocity, WalkingState>>{}, "velocity",
          {"player_direction", "ai_direction"});
    b.add(Tiny<L<Body, Position>, L<Velocity>>{}, "entity_collision", {"velocity"});
    b.add(Tiny<L<Boundary, Position, Intent>, L<Velocity>>{}, "restrict_movement_to_boundary",
          {"velocity"});
    b.add(Tiny<L<Velocity>, L<State, WalkingState>>{}, "confirm_velocity",
          {"restrict_movement_to_boundary", "entity_collision"});
    b.add(Tiny<L<Velocity>, L<Position>>{}, "movement", {"confirm_velocity"});
    b.add(Tiny<L<WalkingState, State>, L<AnimationState, Draw>>{}, "animation", {"movement"});
    b.add(Tiny<L<SpriteData, AnimationState, UnitType>, L<Draw, State>>{}, "update_image",
          {"animation"});
    b.add(Tiny<L<CollisionBoxes, EncounterTextures, Draw, Position>, L<Body, Weapon>>{},
          "update_bounding_boxes", {"update_image"});
    b.add(Tiny<L<EncounterTextures, Position, Body, Weapon>, L<Collided>>{}, "check_collisions",
          {"update_bounding_boxes"});
    b.add(Tiny<L<DamageTables, UnitType>, L<Collided, Health, State>>{}, "resolve_collisions",
          {"check_collisions"});
    b.add(Tiny<L<Position, SpriteData>, L<State>>{}, "state_updater", {"resolve_collisions"});
    b.add(Tiny<L<Position>, L<RenderOrder>>{}, "sort_render_by_y_position", {"resolve_collisions"});
    b.add(Tiny<L<Position>, L<>>{}, "out_of_bounds", {});
    return b;
}

template <int... N>
void register_all(ecs::World& world, std::integer_sequence<int, N...>) {
    (world.register_component<Component<N>>(), ...);
}

template <int... N>
void fill(ecs::World& world, std::integer_sequence<int, N...>) {
    for (int i = 0; i < 10; ++i) world.create_with(Component<N>{i}...);
}

void Dispatch(benchmark::State& state) {
    ecs::World world;
    register_all(world, std::make_integer_sequence<int, 18>{});
    fill(world, std::make_integer_sequence<int, 18>{});
    world.insert_resource(CombatDone{});
    world.insert_resource(Boundary{});
    world.insert_resource(SpriteData{});
    world.insert_resource(CollisionBoxes{});
    world.insert_resource(EncounterTextures{});
    world.insert_resource(DamageTables{});
    const auto workers = static_cast<unsigned>(state.range(0));
    auto dispatcher = workers == 0 ? schedule().build() : schedule().build(workers);
    state.counters["workers"] = dispatcher.workers();
    for (auto _ : state) {
        world.maintain();
        dispatcher.dispatch(world);
    }
}

// 0: the default pool (HARROWMEREFEN_WORKERS or one per logical processor); 1: serial.
BENCHMARK(Dispatch)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
