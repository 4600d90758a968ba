/*
 * Tests the entity allocator of a World. A handle is an index plus a generation, and a freed index
 * is reused last-freed-first with its generation raised by one. A deletion takes effect only at
 * maintain(): until then the handle stays live. An entity made through entities().create() is live
 * at once but joins settled() only at the next maintenance. One test runs create and destroy from
 * several threads at once and checks that every created handle is distinct.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "platform/debug_form.hpp"
#include "platform/ecs/entity.hpp"
#include "platform/ecs/world.hpp"

using platform::ecs::Entities;
using platform::ecs::Entity;
using platform::ecs::Generation;
using platform::ecs::World;

namespace {

// Builds a handle from a raw index and generation so expectations can be written as literals; as
// the tests show, a never-used index starts at generation 1.
Entity at(std::uint32_t index, std::int32_t generation) { return {index, Generation{generation}}; }

// The allocator of a world: create_now() and maintain() stand for the exclusive calls.
struct EntitiesTest : testing::Test {
    Entity create_now() { return world.create(); }
    void maintain() { world.maintain(); }
    World world;
    Entities& entities = world.entities();
};

TEST(EntityTest, DebugFormNamesIndexAndGeneration) {
    EXPECT_EQ(platform::debug::form(at(3, 1)), "Entity(3, Generation(1))");
    EXPECT_EQ(platform::debug::form(at(0, 12)), "Entity(0, Generation(12))");
}

TEST_F(EntitiesTest, NewEntityTakesMostRecentlyFreedIndexWithNextGeneration) {
    const Entity a = create_now();
    const Entity b = create_now();
    const Entity c = create_now();
    EXPECT_EQ(a, at(0, 1));
    EXPECT_EQ(b, at(1, 1));
    EXPECT_EQ(c, at(2, 1));

    ASSERT_TRUE(entities.destroy(b));
    ASSERT_TRUE(entities.destroy(a));
    maintain();

    // a was freed last, so its index comes back first.
    EXPECT_EQ(entities.create(), at(0, 2));
    EXPECT_EQ(entities.create(), at(1, 2));
    // The free list is empty by now, so the next never-used index, 3, is taken with generation 1.
    EXPECT_EQ(entities.create(), at(3, 1));
    maintain();

    EXPECT_FALSE(entities.is_alive(a));
    EXPECT_FALSE(entities.is_alive(b));
    EXPECT_TRUE(entities.is_alive(at(0, 2)));
    // entity(i) returns the handle now held at index i, so the stale generation-1 handle b no
    // longer matches it.
    EXPECT_EQ(entities.entity(1), at(1, 2));
}

TEST_F(EntitiesTest, LiveFromCreationUntilMaintenanceAfterDeletion) {
    const Entity kept = create_now();
    const Entity fresh = entities.create();
    EXPECT_TRUE(entities.is_alive(fresh)) << "live before its first maintenance";
    EXPECT_EQ(entities.entity(fresh.index), fresh);

    ASSERT_TRUE(entities.destroy(kept));
    EXPECT_TRUE(entities.is_alive(kept)) << "deleted entities stay live until maintenance";

    maintain();
    EXPECT_FALSE(entities.is_alive(kept));
    EXPECT_TRUE(entities.is_alive(fresh));
    // settled() is a bit set over indices of the entities live as of the last maintenance: fresh
    // joins it only now, and kept leaves it.
    EXPECT_TRUE(entities.settled().test(fresh.index));
    EXPECT_FALSE(entities.settled().test(kept.index));
}

TEST_F(EntitiesTest, CreatedAndDeletedInOneStepIsGoneAfterMaintenance) {
    const Entity e = entities.create();
    ASSERT_TRUE(entities.destroy(e));
    EXPECT_TRUE(entities.is_alive(e));
    maintain();
    EXPECT_FALSE(entities.is_alive(e));
    // The index is freed at maintenance even though the entity was never settled, so it comes back
    // with generation 2.
    EXPECT_EQ(entities.create(), at(0, 2));
}

TEST_F(EntitiesTest, DeletingTwiceBeforeMaintenanceFreesTheIndexOnce) {
    const Entity e = create_now();
    ASSERT_TRUE(entities.destroy(e));
    // The second destroy still succeeds because the handle stays live until maintenance; the two
    // creates below check that index 0 went onto the free list only once.
    ASSERT_TRUE(entities.destroy(e));
    maintain();
    EXPECT_EQ(entities.create(), at(0, 2));
    EXPECT_EQ(entities.create(), at(1, 1)) << "index 0 must not be handed out twice";
}

TEST_F(EntitiesTest, DeletingADeadHandleIsRefused) {
    const Entity e = create_now();
    ASSERT_TRUE(entities.destroy(e));
    maintain();
    const Entity reuse = create_now();

    // Index 0 now holds generation 2, so the generation-1 handle is refused, and the error names
    // both the action and the two generations.
    const auto result = entities.destroy(e);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().debug_form(),
              "WrongGeneration { action: \"delete\", actual: Generation(2), entity: "
              "Entity(0, Generation(1)) }");
    EXPECT_TRUE(entities.is_alive(reuse));
    // Index 7 was never allocated, so destroy and is_alive both refuse it.
    EXPECT_FALSE(entities.destroy(at(7, 1))) << "an index never handed out";
    EXPECT_FALSE(entities.is_alive(at(7, 1)));
}

// Four threads each create 200 entities while destroying the 64 settled victims; (t * 200 + i) %
// 64 makes each victim be destroyed many times by every thread. Victims stay live until
// maintenance, so victims[0] must read as alive throughout.
TEST_F(EntitiesTest, CreateAndDeleteFromManyThreadsGiveDistinctHandles) {
    std::vector<Entity> victims;
    for (int i = 0; i < 64; ++i) victims.push_back(create_now());

    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::vector<Entity>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const Entity e = entities.create();
                made[t].push_back(e);
                EXPECT_TRUE(entities.is_alive(e));
                EXPECT_TRUE(entities.destroy(victims[(t * kEach + i) % victims.size()]));
                EXPECT_TRUE(entities.is_alive(victims[0]));
            }
        });
    }
    for (auto& t : threads) t.join();

    std::set<std::uint32_t> indices;
    for (const auto& list : made) {
        for (const Entity& e : list) indices.insert(e.index);
    }
    // No index is freed before maintain(), so each of the 800 creates must take a fresh index; 800
    // distinct indices show that no two threads got the same one.
    EXPECT_EQ(indices.size(), static_cast<std::size_t>(kThreads * kEach));
    maintain();
    for (const Entity& v : victims) EXPECT_FALSE(entities.is_alive(v));
    // Maintenance drops all 64 victims from settled() and adds all 800 new entities, so the count
    // is exactly 800.
    EXPECT_EQ(entities.settled().count(), static_cast<std::size_t>(kThreads * kEach));
    for (const auto& list : made) {
        for (const Entity& e : list) EXPECT_TRUE(entities.is_alive(e));
    }
}

}  // namespace
