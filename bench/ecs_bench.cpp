// One dispatch of a schedule of 23 tiny systems in 17 stages, each reading and writing a few of
// 18 components and 6 resources, over 10 entities. What this measures is the per-step overhead of
// the dispatcher (placement is done once; stage hand-offs, access lookups and joins per step).
#include <benchmark/benchmark.h>

#include <tuple>
#include <type_traits>

#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/join.hpp"
#include "platform/ecs/world.hpp"

namespace ecs = platform::ecs;

namespace {

// Each N makes a distinct component type, so the 18 storages can be read or written on their own;
// `v` is the value the systems sum or bump.
template <int N>
struct Component {
    int v = 0;
};
// The `is_resource` member is what `resource_type` detects, so `Tiny` sends these types to the
// world's resources rather than to a component storage.
template <int N>
struct Resource {
    static constexpr bool is_resource = true;
    int v = 0;
};

// The trait is true only when `T::is_resource` names something; it tests that the member exists,
// not its value, through `void_t` substitution failure.
template <class T, class = void>
struct resource_type : std::false_type {};
template <class T>
struct resource_type<T, std::void_t<decltype(T::is_resource)>> : std::true_type {};

// Sums what it reads and bumps what it writes, visiting every holder.
template <class Reads_, class Writes_>
struct Tiny;
// The read and write packs given as tuples also fix the `SystemData` type that `run` receives, and
// so the access that the dispatcher sees.
template <class... R, class... W>
struct Tiny<std::tuple<R...>, std::tuple<W...>> {
    using Reads = std::tuple<R...>;
    using Writes = std::tuple<W...>;
    void run(ecs::SystemData<Reads, Writes>& data) {
        int sum = 0;
        // The null pointer only carries the type `T` into the templated lambda. A resource adds
        // its single `v` once; a component is joined over its storage, and every holder's `v` is
        // added.
        auto read_one = [&]<class T>(T*) {
            if constexpr (resource_type<T>::value) {
                sum += data.template resource<T>().v;
            } else {
                for (auto [c] : ecs::join(data.template read<T>())) sum += c.v;
            }
        };
        // A written resource is bumped once per run; a written component is bumped by 1 on each of
        // its holders.
        auto write_one = [&]<class T>(T*) {
            if constexpr (resource_type<T>::value) {
                ++data.template resource_mut<T>().v;
            } else {
                for (auto [c] : ecs::join(data.template write<T>())) c.v += 1;
            }
        };
        (read_one(static_cast<R*>(nullptr)), ...);
        (write_one(static_cast<W*>(nullptr)), ...);
        // When R or W is empty, the fold expands to nothing and the lambda would go unused; these
        // casts keep that from warning.
        static_cast<void>(read_one);
        static_cast<void>(write_one);
        // Without this, `sum` is never used and the reads could be dropped.
        benchmark::DoNotOptimize(sum);
    }
};

using C0 = Component<0>;
using C1 = Component<1>;
using C2 = Component<2>;
using C3 = Component<3>;
using C4 = Component<4>;
using C5 = Component<5>;
using C6 = Component<6>;
using C7 = Component<7>;
using C8 = Component<8>;
using C9 = Component<9>;
using C10 = Component<10>;
using C11 = Component<11>;
using C12 = Component<12>;
using C13 = Component<13>;
using C14 = Component<14>;
using C15 = Component<15>;
using C16 = Component<16>;
using C17 = Component<17>;
using Res0 = Resource<0>;
using Res1 = Resource<1>;
using Res2 = Resource<2>;
using Res3 = Resource<3>;
using Res4 = Resource<4>;
using Res5 = Resource<5>;

template <class... Ts>
using L = std::tuple<Ts...>;

// Each `add` takes the system, its name and the names it must follow; every dependency names a
// system added above it. An empty list gives a system with no declared predecessor, as s01, s03
// and s23 have.
ecs::DispatcherBuilder schedule() {
    ecs::DispatcherBuilder b;
    b.add(Tiny<L<C0, C1>, L<C2>>{}, "s01", {});
    b.add(Tiny<L<C2>, L<C1>>{}, "s02", {"s01"});
    b.add(Tiny<L<C0>, L<C3>>{}, "s03", {});
    b.add(Tiny<L<C3, C4, C1, C5>, L<C2>>{}, "s04", {"s03"});
    b.add(Tiny<L<C2, C3, C4>, L<C1>>{}, "s05", {"s04"});
    b.add(Tiny<L<C2>, L<C1, C5>>{}, "s06", {"s02", "s05"});
    b.add(Tiny<L<C6>, L<C1>>{}, "s07", {"s06"});
    b.add(Tiny<L<C6>, L<C7>>{}, "s08", {"s07"});
    b.add(Tiny<L<C8>, L<Res0>>{}, "s09", {"s08"});
    b.add(Tiny<L<>, L<C7>>{}, "s10", {"s07", "s08"});
    b.add(Tiny<L<C2>, L<C1, C9, C10>>{}, "s11", {"s02", "s05"});
    b.add(Tiny<L<C11, C4>, L<C9>>{}, "s12", {"s11"});
    b.add(Tiny<L<Res1, C4, C2>, L<C9>>{}, "s13", {"s11"});
    b.add(Tiny<L<C9>, L<C1, C10>>{}, "s14", {"s13", "s12"});
    b.add(Tiny<L<C9>, L<C4>>{}, "s15", {"s14"});
    b.add(Tiny<L<C10, C1>, L<C12, C13>>{}, "s16", {"s15"});
    b.add(Tiny<L<Res2, C12, C14>, L<C13, C1>>{}, "s17", {"s16"});
    b.add(Tiny<L<Res3, Res4, C13, C4>, L<C11, C15>>{}, "s18", {"s17"});
    b.add(Tiny<L<Res4, C4, C11, C15>, L<C16>>{}, "s19", {"s18"});
    b.add(Tiny<L<Res5, C14>, L<C16, C6, C1>>{}, "s20", {"s19"});
    b.add(Tiny<L<C4, Res2>, L<C1>>{}, "s21", {"s20"});
    b.add(Tiny<L<C4>, L<C17>>{}, "s22", {"s20"});
    b.add(Tiny<L<C4>, L<>>{}, "s23", {});
    return b;
}

// The 18 component types are registered through a fold over the index sequence before any entity
// is created with them.
template <int... N>
void register_all(ecs::World& world, std::integer_sequence<int, N...>) {
    (world.register_component<Component<N>>(), ...);
}

template <int... N>
void fill(ecs::World& world, std::integer_sequence<int, N...>) {
    // Ten entities, each holding all 18 components, with `v` set to the entity's index 0 to 9.
    for (int i = 0; i < 10; ++i) world.create_with(Component<N>{i}...);
}

void Dispatch(benchmark::State& state) {
    ecs::World world;
    register_all(world, std::make_integer_sequence<int, 18>{});
    fill(world, std::make_integer_sequence<int, 18>{});
    world.insert_resource(Res0{});
    world.insert_resource(Res1{});
    world.insert_resource(Res2{});
    world.insert_resource(Res3{});
    world.insert_resource(Res4{});
    world.insert_resource(Res5{});
    const auto workers = static_cast<unsigned>(state.range(0));
    // An argument of 0 becomes `logical_processors()` workers; 1 gives one worker.
    auto dispatcher = schedule().build(workers == 0 ? ecs::logical_processors() : workers);
    state.counters["workers"] = dispatcher.workers();
    for (auto _ : state) {
        // Maintenance runs before each dispatch, as a logic step does.
        world.maintain();
        dispatcher.dispatch(world);
    }
}

// 0: one worker per logical processor; 1: serial.
BENCHMARK(Dispatch)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
