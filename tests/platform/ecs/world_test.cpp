/*
 * Tests World's component storages, its queue of deferred changes, its resources and its fatal
 * exits. Storage lookups check the handle's generation, so a stale handle cannot reach the
 * component at a reused index. Components of a deleted entity survive until maintain(), which
 * drops them and then applies the queued inserts and removes in the order they were queued.
 * Resources hold one value per type, and misuse ends the process with exit code 101.
 */
#include "platform/ecs/world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outer::inner {
// Lives in a nested namespace so the death test can check that the message gives the fully
// qualified type name.
struct Table {};
}  // namespace outer::inner

using platform::ecs::Entity;
using platform::ecs::World;

namespace {

struct Position {
    int x = 0;
    int y = 0;
};
struct Name {
    std::string text;
};
struct Marker {};
struct Score {
    int value = 0;
};

struct WorldTest : testing::Test {
    WorldTest() {
        world.register_component<Position>();
        world.register_component<Name>();
        world.register_component<Marker>();
    }
    World world;
};

TEST_F(WorldTest, LookupNeedsAComponentAndALiveHandle) {
    // create_with creates the entity and inserts the given components at once.
    const Entity a = world.create_with(Position{1, 2});
    const Entity b = world.create();
    auto& positions = world.storage<Position>();
    ASSERT_NE(positions.get(a), nullptr);
    EXPECT_EQ(positions.get(a)->y, 2);
    EXPECT_EQ(positions.get(b), nullptr);

    ASSERT_TRUE(world.destroy(a));
    world.maintain();
    const Entity reuse = world.create();
    ASSERT_EQ(reuse.index, a.index);
    EXPECT_EQ(positions.get(a), nullptr);
    // Maintenance removed a's Position, so the entity reusing its index starts with no components.
    EXPECT_EQ(positions.get(reuse), nullptr) << "the component went with the deleted entity";
    EXPECT_TRUE(positions.empty());

    // A stale handle can neither insert nor reach the new holder's component.
    EXPECT_FALSE(positions.insert(a, Position{5, 5}));
    ASSERT_TRUE(positions.insert(reuse, Position{7, 7}));
    EXPECT_EQ(positions.get(a), nullptr);
    // remove returns the removed value, or nullopt when the handle does not reach a component.
    EXPECT_EQ(positions.remove(a), std::nullopt);
    EXPECT_EQ(positions.remove(reuse)->x, 7);
    EXPECT_FALSE(positions.contains(reuse));
}

TEST_F(WorldTest, DeletedEntityKeepsItsComponentsUntilMaintenance) {
    const Entity e = world.create_with(Position{3, 4}, Marker{});
    ASSERT_TRUE(world.destroy(e));
    EXPECT_TRUE(world.is_alive(e));
    EXPECT_EQ(world.storage<Position>().get(e)->x, 3);
    EXPECT_TRUE(world.storage<Marker>().contains(e));
    world.maintain();
    // has_index looks at the slot by index alone, ignoring generation, so this shows that
    // maintenance cleared the slot itself.
    EXPECT_FALSE(world.storage<Position>().has_index(e.index));
    EXPECT_FALSE(world.storage<Marker>().has_index(e.index));
}

TEST_F(WorldTest, QueuedInsertionsArriveAtMaintenanceInTheOrderQueued) {
    const Entity old = world.create();
    const Entity fresh = world.entities().create();
    // Queued operations run in order at maintain(): the Name "second" replaces "first", and the
    // later remove undoes old's queued Position.
    world.lazy().insert(fresh, Name{"first"});
    world.lazy().insert(old, Position{1, 1});
    world.lazy().insert(fresh, Name{"second"});
    world.lazy().insert(fresh, Position{9, 9});
    world.lazy().remove<Position>(old);

    EXPECT_TRUE(world.is_alive(fresh));
    // Nothing in the queue is applied before maintenance.
    EXPECT_TRUE(world.storage<Name>().empty());
    EXPECT_TRUE(world.storage<Position>().empty());

    world.maintain();
    EXPECT_EQ(world.storage<Name>().get(fresh)->text, "second");
    EXPECT_EQ(world.storage<Position>().get(fresh)->x, 9);
    EXPECT_FALSE(world.storage<Position>().contains(old)) << "removed after its insertion";
    // Maintenance empties the queue.
    EXPECT_TRUE(world.lazy().empty());
}

TEST_F(WorldTest, InsertionForAnEntityNoLongerLiveIsDropped) {
    const Entity doomed = world.entities().create();
    world.lazy().insert(doomed, Name{"never"});
    ASSERT_TRUE(world.destroy(doomed));
    // The deletion frees the index before the queue runs, and the index is taken again before
    // the next maintenance: the insertion must not land on the new holder either.
    world.maintain();
    const Entity reuse = world.entities().create();
    ASSERT_EQ(reuse.index, doomed.index);
    world.maintain();
    // The queued Name reached neither the deleted entity nor the new holder of its index.
    EXPECT_TRUE(world.storage<Name>().empty());
    EXPECT_TRUE(world.is_alive(reuse));
}

TEST_F(WorldTest, ResourcesAreInsertedReplacedAndFetched) {
    EXPECT_EQ(world.try_resource<Score>(), nullptr);
    world.insert_resource(Score{1});
    world.resource<Score>().value += 1;
    EXPECT_EQ(world.resource<Score>().value, 2);
    world.insert_resource(Score{10});
    // The second insert_resource replaced the first value; const access reads the same slot.
    EXPECT_EQ(std::as_const(world).resource<Score>().value, 10);
    world.remove_resource<Score>();
    EXPECT_EQ(world.try_resource<Score>(), nullptr);
}

using WorldDeathTest = WorldTest;

TEST_F(WorldDeathTest, MissingResourceOrUnregisteredComponentStops) {
    // Each EXPECT_EXIT runs the call in a child process, which must exit with code 101 and print
    // the given message.
    EXPECT_EXIT(world.resource<outer::inner::Table>(), testing::ExitedWithCode(101),
                "^resource outer::inner::Table is missing from the world\n$");
    EXPECT_EXIT(world.storage<Score>(), testing::ExitedWithCode(101),
                "component .*Score is not registered with the world");
    EXPECT_EXIT(world.insert_resource(Position{}), testing::ExitedWithCode(101),
                "Position cannot be both a component and a resource");
    const Entity e = world.entities().create();
    // Queueing a component of an unregistered type is accepted; the failure comes only when
    // maintain() runs the queue.
    world.lazy().insert(e, Score{1});
    EXPECT_EXIT(world.maintain(), testing::ExitedWithCode(101),
                "component .*Score is not registered");
}

}  // namespace
