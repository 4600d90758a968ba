#include "platform/framework/timer.hpp"

#include <gtest/gtest.h>

using platform::framework::Timer;

namespace {
struct FakeClock {
    double now = 100.0;
    Timer::Clock clock() {
        return [this] { return now; };
    }
};
}  // namespace

TEST(Timer, TickAddsTheFrameTimeAndTheCheckTakesWholePeriods) {
    FakeClock c;
    Timer t(c.clock());
    c.now += 0.1;
    t.tick();
    EXPECT_DOUBLE_EQ(t.delta(), 0.1);
    // 0.1 s holds three periods of 1/30 s (and a hair less, so only two strictly more).
    int updates = 0;
    while (t.check_update_time(30)) ++updates;
    EXPECT_EQ(updates, 2);
    EXPECT_LE(t.residual(), 1.0 / 30.0 + 1e-12);
    EXPECT_DOUBLE_EQ(t.time_since_start(), 0.1);
}

TEST(Timer, LessThanOnePeriodRunsNoUpdate) {
    FakeClock c;
    Timer t(c.clock());
    c.now += 0.02;
    t.tick();
    EXPECT_FALSE(t.check_update_time(30));
    EXPECT_DOUBLE_EQ(t.residual(), 0.02);
}
