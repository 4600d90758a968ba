// Running the stages: order, once per dispatch, and systems side by side on the pool.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/join.hpp"
#include "platform/ecs/world.hpp"

namespace ecs = platform::ecs;
using ecs::DispatcherBuilder;
using ecs::Entity;
using ecs::World;

namespace {

struct X {};
struct Y {};
struct Z {};

// Shared by all systems under test. tick takes the mutex, so the values it returns are distinct
// and increasing across threads.
struct Log {
    std::mutex mutex;
    int clock = 0;
    struct Span {
        int system, start, end;
    };
    std::vector<Span> spans;
    int tick() {
        std::lock_guard lock(mutex);
        return clock++;
    }
};

// Each run takes two ticks, so its span has start < end. When one span ends before another starts
// on the shared clock, the two runs did not overlap.
template <class R, class W>
struct Recorder {
    using Reads = R;
    using Writes = W;
    void run(ecs::SystemData<R, W>&) {
        const int start = log->tick();
        const int end = log->tick();
        std::lock_guard lock(log->mutex);
        log->spans.push_back({id, start, end});
    }
    Log* log;
    int id;
};

TEST(DispatchTest, EachSystemRunsOnceAndEveryStageEndsBeforeTheNextBegins) {
    Log log;
    DispatcherBuilder b;
    using None = std::tuple<>;
    b.add(Recorder<std::tuple<X>, None>{&log, 0}, "0", {});
    b.add(Recorder<std::tuple<X>, std::tuple<Y>>{&log, 1}, "1", {});
    b.add(Recorder<None, std::tuple<Z>>{&log, 2}, "2", {});
    b.add(Recorder<std::tuple<Y>, None>{&log, 3}, "3", {"1"});
    b.add(Recorder<std::tuple<Y, Z>, None>{&log, 4}, "4", {});
    b.add(Recorder<None, std::tuple<X>>{&log, 5}, "5", {"0"});
    b.add(Recorder<None, None>{&log, 6}, "6", {"5"});
    const std::vector<std::vector<std::string>> stages = {{"0", "1", "2"}, {"3", "4", "5"}, {"6"}};
    // Four workers, so systems in the same stage can run side by side.
    auto dispatcher = b.build(4);
    ASSERT_EQ(dispatcher.stage_names(), stages);

    World world;
    world.register_component<X>();
    world.register_component<Y>();
    world.insert_resource(Z{});
    // Indexed by Recorder id. Systems 3 and 4 go to stage 1: 3 depends on 1, and 4 reads Y and Z,
    // which 1 and 2 write. System 5 writes X, which 0 and 1 read, and 6 depends on 5.
    const std::vector<int> stage_of = {0, 0, 0, 1, 1, 1, 2};
    // Fifty rounds give thread timing many chances to break the ordering.
    for (int round = 0; round < 50; ++round) {
        log.spans.clear();
        dispatcher.dispatch(world);
        ASSERT_EQ(log.spans.size(), 7u);
        std::vector<int> runs(7, 0);
        for (const auto& s : log.spans) ++runs[static_cast<std::size_t>(s.system)];
        EXPECT_EQ(runs, std::vector<int>(7, 1));
        for (const auto& a : log.spans) {
            for (const auto& b : log.spans) {
                if (stage_of[static_cast<std::size_t>(a.system)] <
                    stage_of[static_cast<std::size_t>(b.system)]) {
                    // Every span of an earlier stage must end before any span of a later stage
                    // starts.
                    EXPECT_LT(a.end, b.start) << a.system << " before " << b.system;
                }
            }
        }
    }
}

// A busy step: four systems of one stage write their own storage from a shared one, create
// entities and queue their components, while a fifth deletes last step's creations; a second
// stage reads all four and advances a resource. Run under the race checker.
struct Shared {
    // v is 1, so each step adds exactly 1 to every Part.
    int v = 1;
};
template <int N>
struct Part {
    int v = 0;
};
struct Made {
    int step = 0;
};
struct Step {
    int value = 0;
};

template <int N>
struct WritePart {
    using Reads = std::tuple<Shared, Step>;
    using Writes = std::tuple<Part<N>>;
    // After k steps every Part<N> equals k. Each of the four writers creates 8 entities, tagging
    // each with a Made that holds the current Step value. The Made is inserted lazily.
    void run(ecs::SystemData<Reads, Writes>& data) {
        for (auto [s, p] : ecs::join(data.template read<Shared>(), data.template write<Part<N>>()))
            p.v += s.v;
        for (int i = 0; i < 8; ++i) {
            const Entity e = data.entities().create();
            EXPECT_TRUE(data.entities().is_alive(e));
            data.lazy().insert(e, Made{data.template resource<Step>().value});
        }
    }
};

struct Reap {
    using Reads = std::tuple<Made, Step>;
    // Reap declares no writes, so it shares the first stage with the four writers.
    void run(ecs::SystemData<Reads, std::tuple<>>& data) {
        const int now = data.resource<Step>().value;
        for (auto [e, s] : ecs::join(data.entities(), data.read<Made>())) {
            // Made was tagged during the previous dispatch, before Advance raised Step. For
            // example, Made 0 is seen when now is 1.
            EXPECT_EQ(s.step, now - 1);
            EXPECT_TRUE(data.entities().destroy(e));
            // Destruction is deferred, so the entity is still alive until the next maintain.
            EXPECT_TRUE(data.entities().is_alive(e));
        }
    }
};

struct Advance {
    using Reads = std::tuple<Part<0>, Part<1>, Part<2>, Part<3>>;
    using Writes = std::tuple<Step>;
    // Advance writes Step, which the first stage reads, so it runs in the second stage. By then
    // every Part has gained 1, so each must equal the new step.
    void run(ecs::SystemData<Reads, Writes>& data) {
        int& step = data.resource_mut<Step>().value;
        ++step;
        for (auto [a, b, c, d] : ecs::join(data.read<Part<0>>(), data.read<Part<1>>(),
                                           data.read<Part<2>>(), data.read<Part<3>>())) {
            EXPECT_TRUE(a.v == step && b.v == step && c.v == step && d.v == step);
        }
    }
};

TEST(DispatchTest, ParallelStagesUnderLoad) {
    World world;
    world.register_component<Shared>();
    world.register_component<Part<0>>();
    world.register_component<Part<1>>();
    world.register_component<Part<2>>();
    world.register_component<Part<3>>();
    world.register_component<Made>();
    world.insert_resource(Step{});
    // 500 entities, each carrying Shared and all four Parts.
    for (int i = 0; i < 500; ++i) {
        world.create_with(Shared{}, Part<0>{}, Part<1>{}, Part<2>{}, Part<3>{});
    }

    auto dispatcher = DispatcherBuilder()
                          .add(WritePart<0>{}, "part0", {})
                          .add(WritePart<1>{}, "part1", {})
                          .add(WritePart<2>{}, "part2", {})
                          .add(WritePart<3>{}, "part3", {})
                          .add(Reap{}, "reap", {})
                          .add(Advance{}, "advance", {})
                          .build(4);
    ASSERT_EQ(dispatcher.stage_names().size(), 2u);
    ASSERT_EQ(dispatcher.stage_names()[0].size(), 5u);

    constexpr int kSteps = 200;
    for (int i = 0; i < kSteps; ++i) {
        // maintain before each dispatch applies the previous step's lazy inserts and deferred
        // destroys.
        world.maintain();
        dispatcher.dispatch(world);
    }
    world.maintain();
    EXPECT_EQ(world.resource<Step>().value, kSteps);
    // Only the last step's creations remain: 4 writers * 8 = 32, alive beside the 500 base
    // entities, 532 in all.
    EXPECT_EQ(world.storage<Made>().size(), 32u);
    EXPECT_EQ(world.entities().settled().count(), 532u);
    for (auto [p] : ecs::join(world.storage<Part<2>>())) EXPECT_EQ(p.v, kSteps);
}

}  // namespace
