/*
 * Moves the fade scene through update and draw. update marks the fade started, and once a draw has
 * seen the time run out it asks the stack to pop the fade, or the fade and the scene beneath it
 * for a fade-out. Each draw gets the opacity from the timer, fills a black rectangle and then
 * checks whether the duration has passed.
 */
#include "scenes/fade.hpp"

#include <algorithm>

#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/graphics/mesh.hpp"

using platform::framework::Context;
using platform::framework::FrameworkError;

namespace scenes::fade {

namespace graphics = platform::framework::graphics;

SceneChange FadeIn::next_change() {
    started_ = true;
    if (finished_) return fade_out_ ? SceneChange::pop_count(2) : SceneChange::pop();
    return SceneChange::none();
}

SceneChange FadeIn::update(game::Game&, Context&) { return next_change(); }

float FadeIn::before_draw(double now) {
    // With delay_ 1, only the first draw after the start resets start_, so time before the first
    // update does not count.
    if (started_ && counter_ < delay_) {
        ++counter_;
        start_ = now;
    }
    // Example: 0.137 s after start_, t is 0.5, and a fade-in's alpha is 0.5.
    const double t = (now - start_) / duration_;
    double alpha;
    if (started_) {
        alpha = fade_out_ ? t : std::max(0.0, 1.0 - t);
    } else {
        alpha = fade_out_ ? 0.0 : 1.0;
    }
    return static_cast<float>(alpha);
}

void FadeIn::after_draw(double now) {
    // Finishing is only noticed after a draw, and the pop waits for the next update.
    if (started_ && start_ + duration_ < now) finished_ = true;
}

tl::expected<void, FrameworkError> FadeIn::draw(game::Game&, Context& ctx) {
    const float alpha = before_draw(ctx.timer().time_since_start());
    // In the 320 x 200 screen under the global scale: more than covers the window.
    auto mesh = graphics::Mesh::rectangle(graphics::DrawMode::filled(),
                                          graphics::Rect{0.0f, 0.0f, 960.0f, 600.0f},
                                          graphics::Color{0.0f, 0.0f, 0.0f, alpha});
    if (!mesh) return tl::unexpected(mesh.error());
    if (auto drawn = graphics::draw(ctx, *mesh, graphics::DrawParam()); !drawn) return drawn;
    after_draw(ctx.timer().time_since_start());
    return {};
}

}  // namespace scenes::fade
