/*
 * Tests join over a World's entity set and component storages. It visits, in ascending index
 * order, each entity that holds every required component. It yields a const or a mutable reference
 * according to the constness of the storage passed in. maybe() yields a pointer that is null when
 * the component is absent, and without() excludes holders. The fixture builds 150 entities with
 * overlapping component patterns; the tests also check that removal during a visit keeps the walk
 * going and that the entity set alone yields only settled entities.
 */
#include "platform/ecs/join.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ecs/world.hpp"

using platform::ecs::Entity;
using platform::ecs::join;
using platform::ecs::maybe;
using platform::ecs::without;
using platform::ecs::World;

namespace {

struct A {
    int v = 0;
};
struct B {
    int v = 0;
};
// C carries no data; it is used only for presence, mainly through without().
struct C {};

// 150 entities (three mask words): A on every 3rd, B on every 2nd, C on every 5th, each
// inserted in descending index order so that insertion order cannot pass for index order.
struct JoinTest : testing::Test {
    // Components are registered before any storage<T>() call; world_test shows that an
    // unregistered type ends the process.
    JoinTest() {
        world.register_component<A>();
        world.register_component<B>();
        world.register_component<C>();
        for (int i = 0; i < 150; ++i) entities.push_back(world.create());
        for (int i = 149; i >= 0; --i) {
            const Entity e = entities[static_cast<std::size_t>(i)];
            if (i % 3 == 0) {
                // Each component stores its entity's index, so a visited value tells which entity
                // it belongs to.
                EXPECT_TRUE(world.storage<A>().insert(e, A{i}));
            }
            if (i % 2 == 0) {
                EXPECT_TRUE(world.storage<B>().insert(e, B{i}));
            }
            if (i % 5 == 0) {
                EXPECT_TRUE(world.storage<C>().insert(e, C{}));
            }
        }
    }
    // Returns the indices 0 to 149 for which keep holds, in ascending order, which is the order a
    // join must produce.
    static std::vector<int> expected(bool (*keep)(int)) {
        std::vector<int> out;
        for (int i = 0; i < 150; ++i) {
            if (keep(i)) out.push_back(i);
        }
        return out;
    }
    World world;
    std::vector<Entity> entities;
};

TEST_F(JoinTest, VisitsHoldersOfAllRequiredSourcesInAscendingIndexOrder) {
    std::vector<int> seen;
    for (auto [e, a, b] :
         join(world.entities(), std::as_const(world.storage<A>()), world.storage<B>())) {
        // as_const on the A storage makes join yield const A&, while the non-const B storage
        // yields B&.
        static_assert(std::is_same_v<decltype(a), const A&>);
        static_assert(std::is_same_v<decltype(b), B&>);
        EXPECT_EQ(e, entities[static_cast<std::size_t>(a.v)]);
        EXPECT_EQ(a.v, b.v);
        // Negating through the reference writes into the storage; this is checked below for 12 (a
        // multiple of 6) against 14, which has B but no A.
        b.v = -b.v;
        seen.push_back(a.v);
    }
    // A on multiples of 3 and B on multiples of 2 meet on multiples of 6: 0, 6, ..., 144.
    EXPECT_EQ(seen, expected([](int i) { return i % 6 == 0; }));
    EXPECT_EQ(world.storage<B>().get(entities[12])->v, -12) << "writes go to the storage";
    EXPECT_EQ(world.storage<B>().get(entities[14])->v, 14);
}

TEST_F(JoinTest, MaybeYieldsNullForAbsentAndWithoutExcludes) {
    std::vector<std::pair<int, bool>> seen;
    for (auto [a, b] :
         join(world.storage<A>(), maybe(world.storage<B>()), without(world.storage<C>()))) {
        // Under maybe(), b is a pointer, and it is null when the entity has no B.
        seen.emplace_back(a.v, b != nullptr);
    }
    std::vector<std::pair<int, bool>> want;
    // Multiples of 3 that are not multiples of 5, paired with whether the index is even: 6 has a
    // B, 3 does not, and 15 is excluded because it holds C.
    for (int i : expected([](int i) { return i % 3 == 0 && i % 5 != 0; })) {
        want.emplace_back(i, i % 2 == 0);
    }
    EXPECT_EQ(seen, want);
}

TEST_F(JoinTest, TakingEachVisitedComponentAwayStillVisitsEveryHolder) {
    std::vector<int> seen;
    auto& bs = world.storage<B>();
    for (auto [e, b, c] : join(world.entities(), bs, std::as_const(world.storage<C>()))) {
        static_cast<void>(c);
        seen.push_back(b.v);
        // Removing the B just visited must not end or skip the walk: every holder of both B and C
        // (the 15 multiples of 10) must still be seen.
        EXPECT_TRUE(bs.remove(e));
    }
    EXPECT_EQ(seen, expected([](int i) { return i % 10 == 0; }));
    // The 75 even indices held B; removing the 15 multiples of 10 leaves 60.
    EXPECT_EQ(bs.size(), 75u - 15u);
    EXPECT_FALSE(bs.contains(entities[20]));
    EXPECT_TRUE(bs.contains(entities[22]));
}

TEST_F(JoinTest, EntitiesAloneVisitTheEntitiesLiveAtTheLastMaintenance) {
    // world.destroy only marks the entity, so index 4 stays settled until maintenance, and fresh
    // is not settled yet, so a join over the entities yields exactly 150.
    ASSERT_TRUE(world.destroy(entities[4]));
    const Entity fresh = world.entities().create();
    std::vector<std::uint32_t> seen;
    for (auto [e] : join(world.entities())) seen.push_back(e.index);
    EXPECT_EQ(seen.size(), 150u) << "the deleted one is still live, the fresh one not settled";

    world.maintain();
    seen.clear();
    // without(B) drops every even index that has a B, so the only even index that may appear is
    // fresh's.
    for (auto [e] : join(world.entities(), without(world.storage<B>()))) {
        if (e.index % 2 == 0) {
            EXPECT_EQ(e, fresh);
        }
        seen.push_back(e.index);
    }
    // Index 4 is gone; the fresh entity (index 150, no B) is now visited.
    std::vector<std::uint32_t> want;
    // The odd indices 1 to 149, then 150. Fresh took 150 rather than 4 because index 4 was freed
    // only at the maintenance after fresh was created.
    for (int i = 1; i < 150; i += 2) want.push_back(static_cast<std::uint32_t>(i));
    want.push_back(150);
    EXPECT_EQ(fresh.index, 150u);
    EXPECT_EQ(seen, want);
}

// Shows that an empty storage yields nothing, and that two storages with no common holder yield
// nothing either. Here A holds only index 199 and B only index 0.
TEST(JoinEmptyTest, EmptyOrUnevenStoragesVisitNothingPastTheShortest) {
    World world;
    world.register_component<A>();
    world.register_component<B>();
    int visits = 0;
    for ([[maybe_unused]] auto [a] : join(world.storage<A>())) ++visits;
    Entity last;
    for (int i = 0; i < 200; ++i) last = world.create();
    ASSERT_TRUE(world.storage<A>().insert(last, A{1}));
    // Entity{0, {1}} is the first created handle: index 0, generation 1.
    ASSERT_TRUE(world.storage<B>().insert(Entity{0, {1}}, B{1}));
    for ([[maybe_unused]] auto [a, b] : join(world.storage<A>(), world.storage<B>())) ++visits;
    EXPECT_EQ(visits, 0);
    for ([[maybe_unused]] auto [a] : join(world.storage<A>())) ++visits;
    EXPECT_EQ(visits, 1);
}

}  // namespace
