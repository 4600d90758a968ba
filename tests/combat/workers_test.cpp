#include <gtest/gtest.h>

#include <cstdlib>

#include "combat/schedule.hpp"

namespace {

TEST(WorkersDeathTest, FromTheEnvironment) {
    ::setenv("HARROWMEREFEN_WORKERS", "3", 1);
    EXPECT_EQ(combat::default_workers(), 3u);
    EXPECT_EQ(combat::build_dispatcher().workers(), 3u);
    ::setenv("HARROWMEREFEN_WORKERS", "0", 1);
    EXPECT_EXIT(combat::default_workers(), testing::ExitedWithCode(101),
                "HARROWMEREFEN_WORKERS must be a whole number from 1 up, not \"0\"");
    ::setenv("HARROWMEREFEN_WORKERS", "4x", 1);
    EXPECT_EXIT(combat::default_workers(), testing::ExitedWithCode(101), "not \"4x\"");
    ::unsetenv("HARROWMEREFEN_WORKERS");
    EXPECT_GE(combat::default_workers(), 1u);
}

}  // namespace
