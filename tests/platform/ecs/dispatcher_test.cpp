/*
 * Checks how DispatcherBuilder places systems into stages. A 23-system schedule is compared with
 * its expected 17 stages, both before and after build. Small parameterised cases show how
 * read/write conflicts and declared dependencies move a system to a later stage. Death tests cover
 * duplicate names, dependencies not yet registered and a resource missing at dispatch. A last
 * check confirms the worker count passed to build.
 */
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

// Component and resource types: only their identity matters here.
namespace parts {
struct C0 {};
struct C1 {};
struct C2 {};
struct C3 {};
struct C4 {};
struct C5 {};
struct C6 {};
struct C7 {};
struct C8 {};
struct C9 {};
struct C10 {};
struct C11 {};
struct C12 {};
struct C13 {};
struct C14 {};
struct C15 {};
struct C16 {};
struct C17 {};
struct Res0 {};
struct Res1 {};
struct Res2 {};
struct Res3 {};
struct Res4 {};
struct Res5 {};
}  // namespace parts

// run does nothing; only the Reads and Writes lists and the declared dependencies affect
// placement.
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

// For example, s11 must follow s05 in stage 3. Stages 4 and 5 hold s06 and s07, which both write
// C1 as s11 does. Stage 6 holds only s08, which reads C6 and writes C7, so s11 joins it there.
DispatcherBuilder wide_schedule() {
    using namespace parts;
    DispatcherBuilder b;
    b.add(Dummy<R<C0, C1>, W<C2>>{}, "s01", {});
    b.add(Dummy<R<C2>, W<C1>>{}, "s02", {"s01"});
    b.add(Dummy<R<C0>, W<C3>>{}, "s03", {});
    b.add(Dummy<R<C3, C4, C1, C5>, W<C2>>{}, "s04", {"s03"});
    b.add(Dummy<R<C2, C3, C4>, W<C1>>{}, "s05", {"s04"});
    b.add(Dummy<R<C2>, W<C1, C5>>{}, "s06", {"s02", "s05"});
    b.add(Dummy<R<C6>, W<C1>>{}, "s07", {"s06"});
    b.add(Dummy<R<C6>, W<C7>>{}, "s08", {"s07"});
    b.add(Dummy<R<C8>, W<Res0>>{}, "s09", {"s08"});
    b.add(Dummy<R<>, W<C7>>{}, "s10", {"s07", "s08"});
    b.add(Dummy<R<C2>, W<C1, C9, C10>>{}, "s11", {"s02", "s05"});
    b.add(Dummy<R<C11, C4>, W<C9>>{}, "s12", {"s11"});
    b.add(Dummy<R<Res1, C4, C2>, W<C9>>{}, "s13", {"s11"});
    b.add(Dummy<R<C9>, W<C1, C10>>{}, "s14", {"s13", "s12"});
    b.add(Dummy<R<C9>, W<C4>>{}, "s15", {"s14"});
    b.add(Dummy<R<C10, C1>, W<C12, C13>>{}, "s16", {"s15"});
    b.add(Dummy<R<Res2, C12, C14>, W<C13, C1>>{}, "s17", {"s16"});
    b.add(Dummy<R<Res3, Res4, C13, C4>, W<C11, C15>>{}, "s18", {"s17"});
    b.add(Dummy<R<Res4, C4, C11, C15>, W<C16>>{}, "s19", {"s18"});
    b.add(Dummy<R<Res5, C14>, W<C16, C6, C1>>{}, "s20", {"s19"});
    b.add(Dummy<R<C4, Res2>, W<C1>>{}, "s21", {"s20"});
    b.add(Dummy<R<C4>, W<C17>>{}, "s22", {"s20"});
    b.add(Dummy<R<C4>, W<>>{}, "s23", {});
    return b;
}

using Stages = std::vector<std::vector<std::string>>;

const Stages kStages = {
    {"s01", "s03", "s23"},
    {"s02"},
    {"s04"},
    {"s05"},
    {"s06"},
    {"s07"},
    {"s08", "s11"},
    {"s09", "s10", "s12"},
    {"s13"},
    {"s14"},
    {"s15"},
    {"s16"},
    {"s17"},
    {"s18"},
    {"s19"},
    {"s20"},
    {"s21", "s22"},
};

TEST(DispatcherTest, PlacesATwentyThreeSystemScheduleIntoItsSeventeenStages) {
    DispatcherBuilder builder = wide_schedule();
    EXPECT_EQ(builder.stage_names(), kStages);
    // Building with three workers keeps the placement the builder computed.
    EXPECT_EQ(builder.build(3).stage_names(), kStages);
}

// Each case registers systems in order; expect the stages that the placement rule gives.
struct PlacementCase {
    const char* what;
    DispatcherBuilder (*make)();
    Stages stages;
};

struct X {};
struct Y {};

// Lets gtest print a case by its description when a case fails.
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

// A name may be registered only once, and a dependency must name a system registered earlier.
TEST(DispatcherDeathTest, RefusesDuplicateNamesAndUnknownDependencies) {
    EXPECT_EXIT(
        {
            DispatcherBuilder b;
            b.add(Dummy<R<>, W<>>{}, "s15", {});
            b.add(Dummy<R<>, W<>>{}, "s15", {});
        },
        testing::ExitedWithCode(101), "a system named \"s15\" is already registered");
    EXPECT_EXIT(
        {
            DispatcherBuilder b;
            b.add(Dummy<R<>, W<>>{}, "s15", {"s14"});
        },
        testing::ExitedWithCode(101),
        "system \"s15\" depends on \"s14\", which is not registered before it");
}

struct Tally {
    int value = 0;
};
struct Counter {
    int value = 0;
};

// Reads the Counter component and adds every value into the Tally resource.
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
    // build accepts the system without Tally being present; the missing resource only stops the
    // program when dispatch runs it.
    EXPECT_EXIT(dispatcher.dispatch(world), testing::ExitedWithCode(101),
                "system \"tally\" needs .*Tally, which the world does not hold");
    world.insert_resource(Tally{});
    world.create_with(Counter{2});
    world.create_with(Counter{3});
    dispatcher.dispatch(world);
    // Once Tally exists, the two Counters sum to 2 + 3 = 5.
    EXPECT_EQ(world.resource<Tally>().value, 5);
}

TEST(DispatcherTest, ThePoolHasTheWorkersItWasBuiltWith) {
    EXPECT_EQ(DispatcherBuilder().build(3).workers(), 3u);
    // logical_processors reports at least one, whatever the machine.
    EXPECT_GE(ecs::logical_processors(), 1u);
}

}  // namespace
