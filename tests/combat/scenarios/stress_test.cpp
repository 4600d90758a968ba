// A busy fight through the real dispatcher on several workers, for the race checker: many
// units from many pools, players and computer knights, dying, being deleted and respawned,
// pools running out and being removed, thousands of steps. Between steps the test plays the
// part of the encounter and of the rules not under test here: it moves the controls, takes
// hit points away and ends attacks and deaths.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/spawn.hpp"
#include "combat/step_world.hpp"
#include "platform/ecs/join.hpp"

namespace {

namespace cc = combat::components;
using cc::health::Health;
using cc::spawn::SpawnPool;
using cc::state::Action;
using cc::state::State;
using combat::systems::health::CombatDone;

constexpr int kPools = 48;
constexpr int kSteps = 8000;  // a bound: the pools run out after about 2,700 steps

TEST(CombatStressTest, ABusyFightOnSeveralWorkers) {
    combat::testing::StepWorld w(4);
    w.dispatcher.set_parallel_from(0);  // hand every stage of several systems to the pool
    // The thrown dagger's picture (an empty one): a knight whose throw reaches its fifth step
    // makes a dagger, and without this the rules stop the program.
    w.resource<::animation::SpriteData>()["dagger"]["fly"].frames.emplace_back();
    for (int i = 0; i < kPools; ++i) {
        const std::int32_t x = 40 + (i * 23) % 240;
        const std::int32_t y = 80 + (i * 7) % 60;
        SpawnPool pool;
        pool.unit_template =
            i % 2 == 0 ? combat::testing::player_knight(x, y) : combat::testing::black_knight(x, y);
        pool.remaining = 40;
        pool.max_alive = 1 + static_cast<std::uint64_t>(i % 3);
        w.world.create_with(pool, cc::health::MustLive{});
    }

    std::mt19937 rng(7);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    std::size_t most_units = 0;
    bool done = false;
    for (int step = 0; step < kSteps && !done; ++step) {
        w.step();
        auto& states = w.storage<State>();
        for (auto [controller] : platform::ecs::join(w.storage<cc::movement::Controller>())) {
            controller.x = static_cast<std::int32_t>(rng() % 3) - 1;
            controller.y = static_cast<std::int32_t>(rng() % 3) - 1;
            controller.fire = chance(40);
        }
        for (auto [state, health] : platform::ecs::join(states, w.storage<Health>())) {
            if (state.action.is<Action::Death>()) {
                if (chance(30)) state.action = Action::Dead{};
            } else if (!state.action.is<Action::Idle>() && !state.action.is<Action::Move>() &&
                       chance(50)) {
                state.action = Action::Idle{};  // an attack, a defence or the entrance is over
            }
            if (chance(2)) health.points = 0;
        }
        std::size_t alive_allowed = 0;
        for (auto [pool] : platform::ecs::join(w.storage<SpawnPool>())) {
            ASSERT_LE(pool.spawned.size(), pool.max_alive);
            alive_allowed += pool.max_alive;
        }
        const std::size_t units = w.storage<State>().size();  // thrown daggers have none
        ASSERT_LE(units, alive_allowed);
        most_units = std::max(most_units, units);
        done = w.resource<CombatDone>().value;
    }
    EXPECT_GT(most_units, static_cast<std::size_t>(kPools));
    // Every pool runs out in the end; the fight is over once one knight's pool is left.
    EXPECT_TRUE(done);
    EXPECT_LE(w.storage<cc::health::MustLive>().size(), 1u);
}

}  // namespace
