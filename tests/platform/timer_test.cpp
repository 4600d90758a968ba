/*
 * Tests a timer driven by an injected clock: `tick` adds the time elapsed since the last reading,
 * and `check_update_time` uses up one whole update period per true result.
 */
#include "platform/framework/timer.hpp"

#include <gtest/gtest.h>

using platform::framework::Timer;

namespace {
struct FakeClock {
    double now = 0.0;
    Timer::Clock clock() {
        // The clock captures `this`, so the `FakeClock` must outlive the timer.
        return [this] { return now; };
    }
};
}  // namespace

TEST(Timer, TickAddsTheFrameTimeAndTheCheckTakesWholePeriods) {
    FakeClock c;
    Timer t(c.clock());
    c.now += 0.11;
    t.tick();
    EXPECT_DOUBLE_EQ(t.delta(), 0.11);
    int updates = 0;
    while (t.check_update_time(30)) ++updates;
    // 0.11 s at 30 updates per second holds three periods of 1/30 s (0.1 s), which leaves about
    // 0.01 s over.
    EXPECT_EQ(updates, 3);
    EXPECT_NEAR(t.residual(), 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(t.time_since_start(), 0.11);
}

TEST(Timer, LessThanOnePeriodRunsNoUpdate) {
    FakeClock c;
    Timer t(c.clock());
    c.now += 0.02;
    t.tick();
    // 0.02 s is less than one 1/30 s period (about 0.033 s), so nothing is consumed.
    EXPECT_FALSE(t.check_update_time(30));
    EXPECT_DOUBLE_EQ(t.residual(), 0.02);
}
