// A fight on the sample data under a real window (needs a display): the draw of one frame
// (background, entities, overlay; present excluded), a whole frame of a 4-knight fight with its
// draw calls, the set-up of an encounter cold and warm, and the rate of logic steps over a
// 60-second fight with a stall in the middle; and a 2-knight fight's frames, presented, with
// the CPU time they cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <thread>

#include "combat/components/draw.hpp"
#include "combat/components/movement.hpp"
#include "components/draw.hpp"
#include "event_loop.hpp"
#include "platform/ecs/join.hpp"
#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/encounter.hpp"

namespace {

namespace graphics = platform::framework::graphics;
using scenes::encounter::EncounterScene;

struct Window {
    std::optional<platform::framework::ContextAndEvents> built;
    std::optional<game::Game> game;

    bool open(benchmark::State& bench) {
        if (std::getenv("DISPLAY") == nullptr) {
            bench.SkipWithError("no display");
            return false;
        }
        auto made = platform::framework::ContextBuilder("harrowmerefen", "quilbet")
                        .add_resource_path(std::string(HM_BINARY_DIR) + "/resources")
                        .build();
        if (!made) {
            bench.SkipWithError(made.error().message().c_str());
            return false;
        }
        built.emplace(std::move(*made));
        graphics::set_default_filter(ctx(), graphics::FilterMode::Nearest);
        fresh_game();
        return true;
    }
    void fresh_game() {
        game.emplace(game::Game::create());
        graphics::push_transform(ctx(), graphics::DrawParam().with_scale(2.0f, 2.0f).to_matrix());
        static_cast<void>(graphics::apply_transformations(ctx()));
    }
    platform::framework::Context& ctx() { return *built->context; }

    std::unique_ptr<EncounterScene> fight(int players) {
        game->players = players;
        auto made = EncounterScene::create(ctx(), *game, scenes::encounter::practice_unit_kinds(),
                                           "wab1", "wa1.t");
        if (!made) return nullptr;
        // The set-up leaves one more transform (the scale over the identity); drop it so that
        // repeated set-ups keep the stack as it was.
        graphics::pop_transform(ctx());
        graphics::pop_transform(ctx());
        graphics::push_transform(ctx(), graphics::DrawParam().with_scale(2.0f, 2.0f).to_matrix());
        static_cast<void>(graphics::apply_transformations(ctx()));
        return std::move(*made);
    }
};

// The knights spawned and past their entrance, walking about.
void warm_up(EncounterScene& scene, game::Game& game) {
    for (int step = 0; step < 40; ++step) scene.logic_step(game);
}

// Image changes along the draw order (one draw call each at most), as the renderer meets
// them: the background canvas first.
std::size_t image_changes(EncounterScene& scene) {
    using combat::components::draw::Draw;
    using combat::components::draw::Palette;
    auto& w = scene.world();
    std::vector<std::pair<std::uint64_t, std::string>> keys;
    std::vector<std::pair<std::uint64_t, std::vector<std::string>>> drawn;
    for (auto [e, order, position, draw, palette] :
         platform::ecs::join(w.entities(), w.storage<components::draw::RenderOrder>(),
                             w.storage<combat::components::movement::Position>(), w.storage<Draw>(),
                             platform::ecs::maybe(w.storage<Palette>()))) {
        std::vector<std::string> k;
        for (const auto& image : draw.images)
            k.push_back(image.sheet + (palette ? "-" + palette->name : ""));
        drawn.emplace_back(order.value, std::move(k));
    }
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t changes = 1;  // the canvas
    std::string last;
    for (const auto& [order, k] : drawn)
        for (const auto& key : k)
            if (key != last) ++changes, last = key;
    return changes;
}

// A fight scene run by the frame loop as the program runs it: no events, and a clock that
// moves one frame of 1/60 s at each frame().
class FightLoop {
public:
    FightLoop(Window& w, std::unique_ptr<EncounterScene> scene)
        : ctx_(w.ctx()),
          state_(controls::create_key_bindings(), stack_of(std::move(*w.game), std::move(scene))) {
        ctx_.timer() = platform::framework::Timer([this] { return now_; });
    }
    FightLoop(const FightLoop&) = delete;
    FightLoop& operator=(const FightLoop&) = delete;

    void frame() {
        now_ += 1.0 / 60.0;
        event_loop::frame(ctx_, events_, state_);
    }

private:
    struct NoEvents {
        std::optional<platform::framework::Event> poll() { return std::nullopt; }
    };
    static scenes::SceneStack stack_of(game::Game game, std::unique_ptr<EncounterScene> scene) {
        scenes::SceneStack stack(std::move(game));
        stack.push(std::move(scene));
        return stack;
    }

    platform::framework::Context& ctx_;
    double now_ = 0.0;
    NoEvents events_;
    event_loop::MainState state_;
};

// Draw calls per iteration since the count was `calls`.
double draw_calls_per_frame(Window& w, std::uint64_t calls, const benchmark::State& bench) {
    return static_cast<double>(graphics::draw_call_count(w.ctx()) - calls) /
           static_cast<double>(bench.iterations());
}

void BM_EncounterFrameDraw(benchmark::State& bench) {
    Window w;
    if (!w.open(bench)) return;
    auto scene = w.fight(static_cast<int>(bench.range(0)));
    if (!scene) return bench.SkipWithError("set-up failed");
    warm_up(*scene, *w.game);
    const std::uint64_t calls = graphics::draw_call_count(w.ctx());
    for (auto _ : bench) {
        if (!scene->draw(*w.game, w.ctx())) return bench.SkipWithError("draw failed");
    }
    bench.counters["draw_calls_per_frame"] = draw_calls_per_frame(w, calls, bench);
    bench.counters["image_changes_plus_overlay"] = static_cast<double>(image_changes(*scene) + 1);
}
BENCHMARK(BM_EncounterFrameDraw)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Frames of a 4-knight fight as the loop runs them (events, update at its pace, draw), with
// the present's flush excluded: the clock moves one frame of 1/60 s each time.
void BM_EncounterFrame4Knights(benchmark::State& bench) {
    Window w;
    if (!w.open(bench)) return;
    auto scene = w.fight(4);
    if (!scene) return bench.SkipWithError("set-up failed");
    warm_up(*scene, *w.game);
    FightLoop loop(w, std::move(scene));
    const std::uint64_t calls = graphics::draw_call_count(w.ctx());
    for (auto _ : bench) loop.frame();
    bench.counters["draw_calls_per_frame"] = draw_calls_per_frame(w, calls, bench);
}
BENCHMARK(BM_EncounterFrame4Knights)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Frames of a 2-knight fight as the program shows them on its 800 x 600 window: the loop's
// frame (update at its pace, draw) and the present, paced to 60 Hz. Under a software renderer
// the fill is most of the cost; "cores" is the process's CPU time, summed over all threads
// (the renderer's too), per second of the wall clock.
void BM_EncounterFramePresented(benchmark::State& bench) {
    Window w;
    if (!w.open(bench)) return;
    auto scene = w.fight(2);
    if (!scene) return bench.SkipWithError("set-up failed");
    warm_up(*scene, *w.game);
    const double changes = static_cast<double>(image_changes(*scene) + 1);
    FightLoop loop(w, std::move(scene));
    const auto cpu_seconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    using Clock = std::chrono::steady_clock;
    const std::uint64_t calls = graphics::draw_call_count(w.ctx());
    const double cpu_before = cpu_seconds();
    const auto wall_before = Clock::now();
    for (auto _ : bench) {
        loop.frame();
        if (!graphics::present(w.ctx())) return bench.SkipWithError("present failed");
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
    bench.counters["cores"] = (cpu_seconds() - cpu_before) / wall;
    bench.counters["draw_calls_per_frame"] = draw_calls_per_frame(w, calls, bench);
    bench.counters["image_changes_plus_overlay"] = changes;
}
BENCHMARK(BM_EncounterFramePresented)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Cold: a new Game (empty store and image cache) every time; warm: the same Game, as a second
// fight of a run finds it.
void BM_EncounterSetUp(benchmark::State& bench) {
    const bool warm = bench.range(0) != 0;
    Window w;
    if (!w.open(bench)) return;
    if (warm && !w.fight(2)) return bench.SkipWithError("set-up failed");
    for (auto _ : bench) {
        if (!warm) {
            bench.PauseTiming();
            w.game.reset();
            w.fresh_game();
            graphics::pop_transform(w.ctx());
            bench.ResumeTiming();
        }
        auto scene = w.fight(2);
        if (!scene) return bench.SkipWithError("set-up failed");
        bench.PauseTiming();
        scene.reset();  // the worker pool and the canvas end outside the timing
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_EncounterSetUp)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 60-second fight in the real loop (presents paced to 60 Hz, two knights standing), with a
// stall of 0.5 s at 30 s: logic steps counted in each second of the wall clock.
void BM_LogicStepsPerSecond(benchmark::State& bench) {
    Window w;
    if (!w.open(bench)) return;
    auto made = w.fight(2);
    if (!made) return bench.SkipWithError("set-up failed");
    EncounterScene* scene = made.get();
    scenes::SceneStack stack(std::move(*w.game));
    stack.push(std::move(made));
    event_loop::MainState state(controls::create_key_bindings(), std::move(stack));
    for (auto _ : bench) {
        using Clock = std::chrono::steady_clock;
        const auto begin = Clock::now();
        std::vector<int> per_second(60, 0);
        std::uint32_t toggle = scene->tick_toggle();
        bool stalled = false;
        while (true) {
            const double t = std::chrono::duration<double>(Clock::now() - begin).count();
            if (t >= 60.0) break;
            if (!stalled && t >= 30.0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                stalled = true;
            }
            event_loop::frame(w.ctx(), w.built->events, state);
            if (!graphics::present(w.ctx())) return bench.SkipWithError("present failed");
            if (scene->tick_toggle() == 1 && toggle == 0) {
                const double at = std::chrono::duration<double>(Clock::now() - begin).count();
                if (at < 60.0) ++per_second[static_cast<std::size_t>(at)];
            }
            toggle = scene->tick_toggle();
        }
        // The first second holds the loop's start-up; the 30th the stall.
        std::vector<int> steady(per_second.begin() + 1, per_second.end());
        steady.erase(steady.begin() + 29);
        bench.counters["steps_total"] = std::accumulate(per_second.begin(), per_second.end(), 0);
        bench.counters["min_per_second"] = *std::min_element(steady.begin(), steady.end());
        bench.counters["max_per_second"] = *std::max_element(steady.begin(), steady.end());
        bench.counters["second_of_stall"] = per_second[30];
        bench.counters["second_after_stall"] = per_second[31];
    }
}
BENCHMARK(BM_LogicStepsPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
