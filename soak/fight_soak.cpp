// The soak run: 1,000,000 logic steps of four knights with random controls on the sample
// data, fight after fight (a fight that has ended is closed 36 steps later and a new one
// begins, as the encounter scene does), under the address and undefined-behaviour checkers.
// Prints the resident memory and the heap in use every 100,000 steps, and fails when the heap in
// use grew by more than 10% over the second half of the run. The resident figure is not judged:
// the address checker keeps 256 MB of freed memory in quarantine before it reuses any, and that
// fills in the first few hundred thousand steps, so a shorter run shows it rising. The heap in
// use counts live allocations only. Leaks are the leak checker's, at exit.
//
//   fight_soak RESOURCE_FOLDER [STEPS]

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "combat/components/movement.hpp"
#include "combat/data_check.hpp"
#include "combat/schedule.hpp"
#include "combat/systems/health.hpp"
#include "platform/ecs/join.hpp"
#include "sample_fight/sample_fight.hpp"

// The address checker's allocator counts the bytes in use (g++ ships no header for it).
#if defined(__SANITIZE_ADDRESS__)
#define HM_HEAP_IN_USE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HM_HEAP_IN_USE 1
#endif
#endif
#ifdef HM_HEAP_IN_USE
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The bytes the program has allocated and not freed (the quarantine not counted); without the
// address checker, the resident memory stands in.
long heap_kib() {
#ifdef HM_HEAP_IN_USE
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return resident_kib();
#endif
}

struct Encounter {
    platform::ecs::World world;
    platform::ecs::Dispatcher dispatcher = combat::build_dispatcher();
    int done_for = 0;

    explicit Encounter(const sample_fight::FightData& d) {
        combat::prepare_world(world, sample_fight::resources(d));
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
    combat::data_check::require_fight_data(combat::data_check::check_fight_data(
        data.sprites, {}, data.movement, data.damage, data.textures));
    std::freopen("/dev/null", "w", stdout);  // the "deleting entity" lines

    std::mt19937 rng(12345);
    auto encounter = std::make_unique<Encounter>(data);
    long fights = 1, heap_start = 0;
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
        if (step == total / 2) heap_start = heap_kib();
        if (step % 100'000 == 0)
            std::fprintf(stderr, "step %ld: %ld fights, resident %ld KiB, heap in use %ld KiB\n",
                         step, fights, resident_kib(), heap_kib());
    }
    const long heap_end = heap_kib();
    std::fprintf(stderr,
                 "%ld steps, %ld fights; resident at the end %ld KiB; heap in use at step %ld %ld "
                 "KiB, at the end %ld KiB\n",
                 total, fights, resident_kib(), total / 2, heap_start, heap_end);
    // Flat: no more than 10% above the figure taken halfway.
    return heap_start > 0 && heap_end > heap_start + heap_start / 10 ? 1 : 0;
}
