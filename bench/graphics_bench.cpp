// Cost of drawing a frame's worth of sprites and outlines (needs a display, e.g. Xvfb).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/framework/context.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/window.hpp"

namespace fw = platform::framework;
namespace gfx = platform::framework::graphics;

namespace {

// Opens a window with the default Conf and moves it into a windowed Context. If either step fails,
// the result is nullptr, and each benchmark turns that into a "no display" skip.
std::unique_ptr<fw::Context> open_context() {
    auto window = fw::Window::open(fw::Conf{});
    if (!window) return nullptr;
    auto ctx = fw::Context::windowed(fw::Filesystem(), std::move(*window));
    return ctx ? std::move(*ctx) : nullptr;
}

// Every byte of the 256 x 256 RGBA8 image is 200, alpha included, so the texture's content is
// uniform. It takes 256 * 256 * 4 = 262144 bytes.
gfx::Image atlas(fw::Context& ctx) {
    const std::vector<std::uint8_t> pixels(256 * 256 * 4, 200);
    return *gfx::Image::from_rgba8(ctx, 256, 256, pixels);
}

// A menu's worth of text: one batch of `n` glyphs, drawn and sent.
void BM_SpriteBatch(benchmark::State& state) {
    auto ctx = open_context();
    if (!ctx) return state.SkipWithError("no display");
    gfx::SpriteBatch batch(atlas(*ctx));
    // Each glyph's source is 0.0625 of the atlas on each side, which is 16 x 16 pixels of 256.
    // Glyphs run 300 to a row, 16 pixels apart vertically: glyph 1999 lands at x = 1999 % 300 =
    // 199, y = 6 * 16 = 96.
    for (int i = 0; i < state.range(0); ++i) {
        batch.add(gfx::DrawParam{}
                      .with_src({0.0f, 0.0f, 0.0625f, 0.0625f})
                      .with_dest(float(i % 300), float(i / 300 * 16)));
    }
    // The batch is filled once, before timing starts, so each iteration measures only drawing and
    // clearing it.
    for (auto _ : state) {
        (void)gfx::draw(*ctx, batch, gfx::DrawParam{});
        (void)gfx::clear(*ctx, gfx::Color::black());
    }
    // Items are glyphs, so the reported rate is glyphs per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpriteBatch)->Arg(100)->Arg(2000);

// An encounter frame: background canvas, 4 knights of 6 sprite parts each over 4 images,
// and 40 outline meshes.
void BM_EncounterFrame(benchmark::State& state) {
    auto ctx = open_context();
    if (!ctx) return state.SkipWithError("no display");
    gfx::set_default_filter(*ctx, gfx::FilterMode::Nearest);
    auto background = gfx::Canvas::create(*ctx, 800, 600);
    std::vector<gfx::Image> knights;
    for (int k = 0; k < 4; ++k) knights.push_back(atlas(*ctx));
    // The scale of 2 is pushed and applied once, outside the timed loop, so every draw in the loop
    // runs under it.
    gfx::push_transform(*ctx, gfx::DrawParam{}.with_scale(2, 2).to_matrix());
    (void)gfx::apply_transformations(*ctx);
    // This snapshot is taken after set-up, so draws made before the loop stay out of the per-frame
    // count computed at the end.
    const std::uint64_t calls_before = gfx::draw_call_count(*ctx);
    for (auto _ : state) {
        (void)gfx::draw(*ctx, *background, gfx::DrawParam{});
        // Each frame makes 4 * 6 = 24 part draws. Each part's source starts 0.1 further along its
        // image, knights stand at x = 40, 100, 160 and 220, and odd-numbered knights are mirrored
        // by a horizontal scale of -1.
        for (int k = 0; k < 4; ++k) {
            for (int part = 0; part < 6; ++part) {
                (void)gfx::draw(*ctx, knights[k],
                                gfx::DrawParam{}
                                    .with_src({0.1f * part, 0.0f, 0.1f, 0.2f})
                                    .with_dest(float(40 + 60 * k), 100.0f)
                                    .with_scale(k % 2 ? -1.0f : 1.0f, 1.0f));
            }
        }
        // The 40 stroked rectangles, at x = 0, 7, ..., 273, are built inside the timed loop, so
        // the cost of making each mesh counts toward the frame.
        for (int i = 0; i < 40; ++i) {
            const auto mesh =
                gfx::Mesh::rectangle(gfx::DrawMode::stroke(1.0f),
                                     {float(i * 7), 50.0f, 20.0f, 30.0f}, {0.4f, 1.0f, 0.0f, 1.0f});
            (void)gfx::draw(*ctx, *mesh, gfx::DrawParam{});
        }
        (void)gfx::clear(*ctx, gfx::Color::black());
    }
    // The draw-call counter's growth over the whole run, divided by the number of iterations,
    // gives the mean number of draw calls per frame.
    state.counters["draw_calls_per_frame"] =
        double(gfx::draw_call_count(*ctx) - calls_before) / double(state.iterations());
}
BENCHMARK(BM_EncounterFrame);

}  // namespace
