// One frame of the loop over a scene that does nothing: tick, events, update, draw (no present).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "event_loop.hpp"
#include "platform/framework/context_builder.hpp"
#include "scene.hpp"

namespace {

// Update asks for no scene change, draw succeeds without drawing and input is ignored, so a frame
// costs only the loop's own work.
class IdleScene : public scenes::Scene {
public:
    scenes::SceneChange update(game::Game&, platform::framework::Context&) override {
        return scenes::SceneChange::none();
    }
    tl::expected<void, platform::framework::FrameworkError> draw(
        game::Game&, platform::framework::Context&) override {
        return {};
    }
    void input(game::Game&, const controls::InputEvent&, bool) override {}
    std::string_view name() const override { return "Idle"; }
    bool draws_below() const override { return false; }
};

// `poll` is always empty, so the event phase of each frame finds no events.
struct NoEvents {
    std::optional<platform::framework::Event> poll() { return std::nullopt; }
};

void BM_Frame(benchmark::State& bench) {
    // A headless context: no window and no event source of its own.
    auto ctx = platform::framework::Context::headless(platform::framework::Filesystem());
    scenes::SceneStack stack(game::Game::create());
    stack.push(std::make_unique<IdleScene>());
    event_loop::MainState state(controls::create_key_bindings(), std::move(stack));
    NoEvents events;
    for (auto _ : bench) {
        event_loop::frame(*ctx, events, state);
        // Forces pending writes to memory so that the frame's work is not elided.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame);

// A frame in which one update runs each time: the clock moves one period per frame.
void BM_FrameWithUpdate(benchmark::State& bench) {
    double now = 0.0;
    auto ctx = platform::framework::Context::headless(platform::framework::Filesystem());
    // The timer reads `now` by reference, so the loop's clock is whatever the benchmark last set.
    ctx->timer() = platform::framework::Timer([&] { return now; });
    scenes::SceneStack stack(game::Game::create());
    stack.push(std::make_unique<IdleScene>());
    event_loop::MainState state(controls::create_key_bindings(), std::move(stack));
    NoEvents events;
    for (auto _ : bench) {
        // 1.5 / 30 moves the clock 0.05 s per frame.
        now += 1.5 / 30.0;
        event_loop::frame(*ctx, events, state);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWithUpdate);

// The same with a real window and its event source (needs a display).
void BM_FrameWindowed(benchmark::State& bench) {
    if (std::getenv("DISPLAY") == nullptr) {
        bench.SkipWithError("no display");
        return;
    }
    // Built without a resource path; the idle scene loads nothing.
    auto built = platform::framework::ContextBuilder("harrowmerefen", "quilbet").build();
    if (!built) {
        bench.SkipWithError(built.error().message().c_str());
        return;
    }
    scenes::SceneStack stack(game::Game::create());
    stack.push(std::make_unique<IdleScene>());
    event_loop::MainState state(controls::create_key_bindings(), std::move(stack));
    for (auto _ : bench) {
        // The window's own event source is polled, so real events cost time here.
        event_loop::frame(*built->context, built->events, state);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWindowed);

}  // namespace
