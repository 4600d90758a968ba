/*
 * facing_to_x_axis turns 1 into Right and -1 into Left; any other facing stops the process with
 * exit code 101 and a fixed message.
 */
#include "combat/components/direction.hpp"

#include <gtest/gtest.h>

namespace {

using combat::components::direction::facing_to_x_axis;
using combat::components::direction::XAxis;

TEST(DirectionTest, FacingGivesItsSide) {
    EXPECT_EQ(facing_to_x_axis(1), XAxis::Right);
    EXPECT_EQ(facing_to_x_axis(-1), XAxis::Left);
}

TEST(DirectionDeathTest, AnyOtherFacingStops) {
    // The cases cover zero, the next values out and both ends of the int8 range.
    for (const std::int8_t facing : {0, 2, -2, 127, -128}) {
        SCOPED_TRACE(facing);
        EXPECT_EXIT(facing_to_x_axis(facing), testing::ExitedWithCode(101),
                    "^not a valid facing value, this should never happen\n$");
    }
}

}  // namespace
