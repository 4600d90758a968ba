// Checked indexing: an index within the container is read through; one past it stops the
// program, naming the length and the index in the words its caller chose.

#include "platform/checked.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using platform::checked::Words;

TEST(CheckedDeathTest, AnIndexPastTheEndStopsInTheCallersWords) {
    const std::vector<int> three{7, 8, 9};
    EXPECT_EQ(platform::checked::at(three, 2), 9);
    EXPECT_EQ(&platform::checked::at(three, 0), three.data());

    struct Case {
        std::uint64_t index;
        Words words;
        const char* expected;
    };
    const Case cases[] = {
        {3, Words(), "^index out of range: the len is 3 but the index is 3\n$"},
        {5, Words::counted("sheet", "images"),
         "^index out of range: the sheet has 3 images but the index is 5\n$"},
        {3, Words::index_first(), "^index out of range: the index is 3 but the length is 3\n$"},
        {4, Words::index_first(" (of \"knight\")"),
         "^index out of range: the index is 4 but the length is 3 \\(of \"knight\"\\)\n$"},
        // The largest index is written as it is, not as a signed number.
        {UINT64_MAX, Words(), "the index is 18446744073709551615\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EXIT(static_cast<void>(platform::checked::at(three, c.index, c.words)),
                    testing::ExitedWithCode(101), c.expected);
    }
    // A signed index below 0, as a play-order entry may be.
    EXPECT_EXIT(platform::checked::out_of_range(three.size(), std::int32_t{-1}),
                testing::ExitedWithCode(101),
                "^index out of range: the len is 3 but the index is -1\n$");
    EXPECT_EXIT(static_cast<void>(platform::checked::at(std::array<int, 0>{}, 0)),
                testing::ExitedWithCode(101), "the len is 0 but the index is 0\n$");
}

TEST(CheckedDeathTest, WrapTakesTheRemainderOfANonEmptyLength) {
    EXPECT_EQ(platform::checked::wrap(5, 4), 1u);
    EXPECT_EQ(platform::checked::wrap(3, 4), 3u);
    EXPECT_EXIT(static_cast<void>(platform::checked::wrap(1, 0)), testing::ExitedWithCode(101),
                "^attempt to calculate the remainder with a divisor of zero\n$");
}

}  // namespace
