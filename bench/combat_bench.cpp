// One logic step of a fight: the world's maintenance plus one dispatch of the 23 systems, as
// the encounter runs it. Worlds: the single-player fight (a player's knight and the black
// knight) and a crowd of 1,000 units (half steered by players, half by the computer), each
// from its own spawner. Serial (one worker) against the parallel pool.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "combat/components/health.hpp"
#include "combat/components/spawn.hpp"
#include "combat/fight_world.hpp"
#include "combat/schedule.hpp"
#include "platform/ecs/world.hpp"

namespace {

namespace cc = combat::components;

cc::spawn::SpawnPool pool_for(std::int32_t x, std::int32_t y, bool player) {
    auto pool = cc::spawn::SpawnPool::create("knight", x, y, player ? 1 : -1);
    auto& t = pool.unit_template;
    t.position = {x, y};
    t.state.direction = player ? 1 : -1;
    auto row = [](std::int32_t i, std::int32_t j) {
        return std::vector<files::Vector>(4, files::Vector{i, j});
    };
    t.walking_state.x_steps = {row(-2, 0), row(0, 0), row(2, 0)};
    t.walking_state.y_steps = {row(0, -1), row(0, 0), row(0, 1)};
    if (player) {
        t.controller = cc::movement::Controller{.x = 1, .y = 0, .fire = true};
    } else {
        t.ai = cc::ai::AiState{.name = "black_knight",
                               .target = std::nullopt,
                               .min_distance = 80,
                               .max_distance = 100,
                               .y_tolerance = 4};
    }
    return pool;
}

void build_world(platform::ecs::World& world, int units) {
    combat::prepare_world(world, combat::FightResources{});
    for (int i = 0; i < units; ++i) {
        world.create_with(pool_for(40 + (i * 37) % 240, 80 + (i * 13) % 60, i % 2 == 0),
                          cc::health::MustLive{});
    }
}

// Arguments: the number of units and how the stages run: 0 serial (one worker), 1 parallel
// (one worker per logical processor, every stage of several systems handed to the pool), 2 the
// encounter's default (the pool, used only from the world size the schedule sets).
void Step(benchmark::State& state) {
    platform::ecs::World world;
    build_world(world, static_cast<int>(state.range(0)));
    const auto mode = state.range(1);
    auto dispatcher = mode == 0 ? combat::build_dispatcher(1)
                                : combat::build_dispatcher(combat::workers_from(std::nullopt));
    if (mode == 1) dispatcher.set_parallel_from(0);
    for (int i = 0; i < 3; ++i) {  // spawned, arrived, targets chosen
        world.maintain();
        dispatcher.dispatch(world);
    }
    for (auto _ : state) {
        world.maintain();
        dispatcher.dispatch(world);
    }
    state.counters["workers"] = dispatcher.workers();
    state.counters["entities"] = static_cast<double>(world.entities().settled().count());
}

BENCHMARK(Step)
    ->ArgsProduct({{2, 64, 256, 1000}, {0, 1, 2}})
    ->ArgNames({"units", "mode"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
