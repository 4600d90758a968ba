// The soak run: 1,000,000 logic steps of four knights with random controls on the sample
// data, fight after fight (a fight that has ended is closed 36 steps later and a new one
// begins, as the encounter scene does), under the address and undefined-behaviour checkers.
// Prints the resident memory every 100,000 steps, and fails when it grew by more than 10% over
// the second half of the run. The first half is the warm-up: the address checker keeps 256 MB
// of freed memory in quarantine before it reuses any, and that fills in the first few hundred
// thousand steps. Leaks are the leak checker's, at exit.
//
//   fight_soak RESOURCE_FOLDER [STEPS]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "combat/components/movement.hpp"
#include "combat/schedule.hpp"
#include "combat/systems/health.hpp"
#include "data_check.hpp"
#include "platform/ecs/join.hpp"
#include "sample_fight/sample_fight.hpp"

namespace {

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

struct Encounter {
    platform::ecs::World world;
    platform::ecs::Dispatcher dispatcher = combat::build_dispatcher();
    int done_for = 0;

    explicit Encounter(const sample_fight::FightData& d) {
        sample_fight::install(world, d);
        const int xs[] = {250, 30, 240, 40};
        const int ys[] = {103, 78, 128, 103};
        for (int i = 0; i < 4; ++i)
            sample_fight::place_knight(world, d, xs[i], ys[i], xs[i] < 160 ? 1 : -1,
                                       combat::components::movement::Controller{});
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fight_soak RESOURCE_FOLDER [STEPS]\n");
        return 2;
    }
    const long total = argc > 2 ? std::stol(argv[2]) : 1'000'000;
    const sample_fight::FightData data = sample_fight::load(argv[1]);
    data_check::require_fight_data(data.sprites, {}, data.movement, data.damage, data.textures);
    std::freopen("/dev/null", "w", stdout);  // the "deleting entity" lines

    std::mt19937 rng(12345);
    auto encounter = std::make_unique<Encounter>(data);
    long fights = 1, rss_start = 0;
    for (long step = 1; step <= total; ++step) {
        auto& world = encounter->world;
        world.maintain();
        for (auto [c] :
             platform::ecs::join(world.storage<combat::components::movement::Controller>())) {
            const auto r = rng();
            c.x = static_cast<int>(r % 3) - 1;
            c.y = static_cast<int>(r / 3 % 3) - 1;
            c.fire = r / 9 % 3 == 0;
        }
        encounter->dispatcher.dispatch(world);
        if (world.resource<combat::systems::health::CombatDone>().value &&
            ++encounter->done_for == 36) {
            encounter = std::make_unique<Encounter>(data);
            ++fights;
        }
        if (step == total / 2) rss_start = resident_kib();
        if (step % 100'000 == 0)
            std::fprintf(stderr, "step %ld: %ld fights, resident %ld KiB\n", step, fights,
                         resident_kib());
    }
    const long rss_end = resident_kib();
    std::fprintf(stderr,
                 "%ld steps, %ld fights; resident at step %ld %ld KiB, at the end %ld KiB\n", total,
                 fights, total / 2, rss_start, rss_end);
    // Flat: no more than 10% above the figure taken halfway.
    return rss_start > 0 && rss_end > rss_start + rss_start / 10 ? 1 : 0;
}
