/*
 * Tests the fade scene through its frame calls. next_change reports no change while the fade runs.
 * The first before_draw after it restarts the clock, and before_draw returns the overlay opacity.
 * after_draw decides whether the fade has finished, and next_change then yields the pop.
 */
#include "scenes/fade.hpp"

#include <gtest/gtest.h>

#include <variant>

namespace {

using scenes::fade::FadeIn;

template <class V>
bool is(const scenes::SceneChange& c) {
    return c.is<V>();
}

TEST(Fade, StartingOpacityBeforeTheFirstUpdate) {
    FadeIn in(false), out(true);
    EXPECT_EQ(in.before_draw(5.0), 1.0f);   // a fade-in pushed this frame is fully black
    EXPECT_EQ(out.before_draw(5.0), 0.0f);  // a fade-out fully clear
    in.after_draw(100.0);
    EXPECT_FALSE(in.finished());  // not started: never finishes
}

TEST(Fade, OpacityFollowsTheClockRestartedAtTheFirstDrawAfterUpdate) {
    struct Case {
        bool fade_out;
        double since_restart;
        float alpha;
    };
    // Opacity moves 0.5 every 0.137 s, so 0.274 s covers the whole fade. A fade-in stays at 0
    // afterwards (0.5 s gives 0), while a fade-out keeps rising (0.411 s gives 1.5).
    const Case cases[] = {
        {false, 0.0, 1.0f}, {false, 0.137, 0.5f}, {false, 0.274, 0.0f}, {false, 0.5, 0.0f},
        {true, 0.0, 0.0f},  {true, 0.137, 0.5f},  {true, 0.274, 1.0f},  {true, 0.411, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since_restart);
        FadeIn f(c.fade_out);
        EXPECT_TRUE(is<scenes::SceneChange::None>(f.next_change()));
        EXPECT_EQ(f.before_draw(10.0), c.fade_out ? 0.0f : 1.0f);  // the restart: t = 0
        EXPECT_NEAR(f.before_draw(10.0 + c.since_restart), c.alpha, 1e-6)
            << c.fade_out << " " << c.since_restart;
    }
}

TEST(Fade, FinishesOnlyAfterADrawPastItsTimeAndThenPops) {
    for (bool fade_out : {false, true}) {
        SCOPED_TRACE(fade_out);
        FadeIn f(fade_out);
        // This call comes first so that before_draw at 1.0 becomes the restart.
        f.next_change();
        f.before_draw(1.0);
        f.after_draw(1.274);  // not yet past the duration
        EXPECT_FALSE(f.finished());
        EXPECT_TRUE(is<scenes::SceneChange::None>(f.next_change()));
        // 1.3 is 0.3 s after the restart, past the 0.274 s span, so this draw finishes the fade.
        f.before_draw(1.3);
        f.after_draw(1.3);
        EXPECT_TRUE(f.finished());
        const auto change = f.next_change();
        if (fade_out) {
            EXPECT_TRUE(is<scenes::SceneChange::PopCount>(change));
            // Skipping here keeps std::get from throwing when the change is some other kind.
            if (!is<scenes::SceneChange::PopCount>(change)) continue;
            // A finished fade-out pops two scenes, while a fade-in gives a plain Pop.
            EXPECT_EQ(std::get<scenes::SceneChange::PopCount>(change.variant()).count, 2u);
        } else {
            EXPECT_TRUE(is<scenes::SceneChange::Pop>(change));
        }
    }
}

}  // namespace
