// The size of the fight's worker pool: HARROWMEREFEN_WORKERS, read once for the run. A bad
// value stops the program at start-up (tests/e2e/startup_test.cpp); the values themselves are
// the table of schedule_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>

#include "combat/schedule.hpp"
#include "combat/step_world.hpp"

namespace {

TEST(Workers, FromTheEnvironmentReadOnce) {
    ::setenv("HARROWMEREFEN_WORKERS", "3", 1);
    EXPECT_EQ(combat::default_workers(), 3u);
    EXPECT_EQ(combat::build_dispatcher().workers(), 3u);
    // Read already: a later change makes no difference, and cannot stop a fight.
    ::setenv("HARROWMEREFEN_WORKERS", "0", 1);
    EXPECT_EQ(combat::default_workers(), 3u);
    EXPECT_EQ(combat::build_dispatcher().workers(), 3u);
    ::unsetenv("HARROWMEREFEN_WORKERS");
}

// The most workers the setting allows run the systems on the pool.
TEST(Workers, TheLargestPoolRunsTheSteps) {
    combat::testing::StepWorld w(combat::kMaxWorkers);
    EXPECT_EQ(w.dispatcher.workers(), combat::kMaxWorkers);
    w.dispatcher.set_parallel_from(0);  // every stage of several systems goes to the pool
    w.steps(20);
    EXPECT_TRUE(w.resource<combat::systems::health::CombatDone>().value);
}

}  // namespace
