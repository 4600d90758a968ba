// One logic step of a fight on the sample data, as the encounter makes it: maintenance, the
// players' controls copied into the controllers, one dispatch of the 23 systems.
//
//   BM_TwoKnights          a 2-knight fight                       (target <= 20 us median)
//   BM_FourKnightsDaggers  4 knights and 10 daggers in flight     (target <= 40 us median)
//   BM_Knights/N           N knights in one arena                 (target <= 5 ms at 1000)
//
// Knights are given endless health so that the fight never ends; their controls are random
// walks, attacks and defences from a fixed seed. The second argument is the worker count
// (1, or the machine's default).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "combat/components/collision.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/movement.hpp"
#include "combat/schedule.hpp"
#include "components/draw.hpp"
#include "platform/ecs/join.hpp"
#include "sample_fight/sample_fight.hpp"

namespace {

namespace cc = combat::components;
using cc::movement::Controller;
using cc::movement::Position;

const sample_fight::FightData& data() {
    static const sample_fight::FightData d = sample_fight::load(sample_fight::sample_folder(
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path()));
    return d;
}

struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<std::uint32_t>(s >> 32);
    }
    int axis() { return static_cast<int>(next() % 3) - 1; }
};

class Fight {
public:
    // `knights` spread over the arena's lanes; with `sideways_only` the knights walk sideways
    // only (their height stays), so that daggers at the bottom of the arena fly free.
    Fight(int knights, unsigned workers, bool sideways_only = false)
        : dispatcher_(combat::build_dispatcher(workers)), sideways_only_(sideways_only) {
        combat::prepare_world(world_, sample_fight::resources(data()));
        for (int k = 0; k < knights; ++k) {
            const int x = 20 + (k * 97) % 280;
            const int y = 75 + (k * 7) % 70;
            sample_fight::place_knight(world_, data(), x, y, x < 160 ? 1 : -1,
                                       Controller{0, 0, false, 0, 0, 0});
        }
        step();  // spawned
        step();  // in the fight
        for (auto [health] : platform::ecs::join(world_.storage<cc::health::Health>()))
            health.points = 1 << 30;
    }

    // Ten daggers flying along the bottom of the arena, kept inside it.
    void add_daggers() {
        const auto& fly = data().sprites.at("dagger").at("fly").frames.at(0).images;
        for (int k = 0; k < 10; ++k) {
            const std::int8_t dir = k % 2 == 0 ? 1 : -1;
            daggers_.push_back(world_.create_with(
                Position{20 + 30 * k, 145}, ::components::draw::RenderOrder{},
                cc::movement::Velocity{20 * dir, 0}, cc::identity::UnitType{"dagger"},
                cc::draw::Draw{fly, "fly", dir}, cc::collision::Weapon{}));
        }
    }

    void step() {
        world_.maintain();
        for (auto [c] : platform::ecs::join(world_.storage<Controller>())) {
            c.fire = rng_.next() % 4 == 0;
            c.x = rng_.axis();
            c.y = rng_.axis();
            if (sideways_only_ && !c.fire) c.y = 0;  // attacks and defences only
        }
        for (const auto d : daggers_) {
            Position& p = *world_.storage<Position>().get(d);
            if (p.x > 400) p.x = -80;
            if (p.x < -80) p.x = 400;
        }
        dispatcher_.dispatch(world_);
    }

    std::size_t units() const { return world_.storage<cc::state::State>().size(); }

private:
    platform::ecs::World world_;
    platform::ecs::Dispatcher dispatcher_;
    std::vector<platform::ecs::Entity> daggers_;
    Rng rng_;
    bool sideways_only_;
};

unsigned workers(const benchmark::State& state) {
    return state.range(1) == 0 ? combat::default_workers() : static_cast<unsigned>(state.range(1));
}

void BM_TwoKnights(benchmark::State& state) {
    Fight fight(2, workers(state));
    for (auto _ : state) fight.step();
    state.counters["units"] = static_cast<double>(fight.units());
}

void BM_FourKnightsDaggers(benchmark::State& state) {
    Fight fight(4, workers(state), true);
    fight.add_daggers();
    for (auto _ : state) fight.step();
    state.counters["units"] = static_cast<double>(fight.units());
}

void BM_Knights(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)), workers(state));
    for (auto _ : state) fight.step();
    state.counters["units"] = static_cast<double>(fight.units());
    state.SetComplexityN(state.range(0));
}

// {unused, workers}: 1 worker, or 0 for the machine's default.
BENCHMARK(BM_TwoKnights)
    ->Args({2, 1})
    ->Args({2, 0})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourKnightsDaggers)
    ->Args({4, 1})
    ->Args({4, 0})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Knights)
    ->ArgsProduct({{16, 64, 256, 1000}, {1, 0}})
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
