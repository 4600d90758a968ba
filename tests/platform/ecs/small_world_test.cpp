// A dispatcher told to use its pool only from a world size on runs smaller worlds' stages on
// the calling thread.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/world.hpp"

namespace ecs = platform::ecs;

namespace {

struct Threads {
    std::mutex mutex;
    std::set<std::thread::id> seen;
};

template <int N>
struct Marker {};

// Sleeps a little so that the pool, when used, takes its share.
template <int N>
struct Where {
    using Writes = std::tuple<Marker<N>>;
    void run(ecs::SystemData<std::tuple<>, Writes>&) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::lock_guard lock(threads->mutex);
        threads->seen.insert(std::this_thread::get_id());
    }
    Threads* threads;
};

TEST(SmallWorldTest, BelowTheSizeEveryStageRunsOnTheCallingThread) {
    Threads threads;
    ecs::DispatcherBuilder b;
    b.add(Where<0>{&threads}, "a", {});
    b.add(Where<1>{&threads}, "b", {});
    b.add(Where<2>{&threads}, "c", {});
    b.add(Where<3>{&threads}, "d", {});
    ASSERT_EQ(b.stage_names().size(), 1u);
    auto dispatcher = b.build(4);
    dispatcher.set_parallel_from(3);
    EXPECT_EQ(dispatcher.parallel_from(), 3u);

    ecs::World world;
    world.register_component<Marker<0>>();
    world.register_component<Marker<1>>();
    world.register_component<Marker<2>>();
    world.register_component<Marker<3>>();
    world.create();
    world.create();
    for (int i = 0; i < 20; ++i) dispatcher.dispatch(world);
    EXPECT_EQ(threads.seen, std::set<std::thread::id>{std::this_thread::get_id()});

    // From the size on, the pool takes part.
    world.create();
    for (int i = 0; i < 500 && threads.seen.size() == 1; ++i) dispatcher.dispatch(world);
    EXPECT_GT(threads.seen.size(), 1u);
}

}  // namespace
