#pragma once
// A fade: a black rectangle over the scene below, whose opacity changes over 0.274 s. A
// fade-in goes from black to clear and then takes itself off the stack; a fade-out goes from
// clear to black and takes itself and the scene below it off.

#include <cstdint>

#include "scene.hpp"

namespace scenes::fade {

class FadeIn : public Scene {
public:
    static constexpr double kDuration = 0.274;

    // fade_out false: a fade-in; true: a fade-out.
    explicit FadeIn(bool fade_out) : fade_out_(fade_out) {}

    SceneChange update(game::Game& game, platform::framework::Context& ctx) override;
    tl::expected<void, platform::framework::FrameworkError> draw(
        game::Game& game, platform::framework::Context& ctx) override;
    void input(game::Game&, const controls::InputEvent&, bool) override {}
    std::string_view name() const override { return "Fade in"; }
    bool draws_below() const override { return true; }

    // The steps of a draw around the drawing itself, at the times since the context was made:
    // before_draw restarts the clock (once, at the first draw after the first update) and
    // gives the opacity; after_draw marks the fade finished once its time is over.
    float before_draw(double now);
    void after_draw(double now);
    // The update's own step, without the context.
    SceneChange next_change();

    bool finished() const { return finished_; }
    bool started() const { return started_; }
    bool fade_out() const { return fade_out_; }

private:
    double start_ = 0.0;
    double duration_ = kDuration;
    std::uint32_t delay_ = 1;
    std::uint32_t counter_ = 0;
    bool fade_out_;
    bool finished_ = false;
    bool started_ = false;
};

}  // namespace scenes::fade
