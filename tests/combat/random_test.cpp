/*
 * Checks the shared roll source: unscripted rolls stay in 0 to 99 and reach every value, and a
 * ScriptedRolls object feeds its values in a cycle to rolls on its own thread only, counts them,
 * and lets an enclosing script resume once it ends.
 */
#include "combat/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using combat::random::roll;
using combat::random::ScriptedRolls;

TEST(RandomTest, RollsCoverZeroToNinetyNine) {
    std::array<int, 100> seen{};
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t r = roll();
        ASSERT_LT(r, 100u);
        ++seen[r];
    }
    // 20000 draws give each value about 200 chances, so an empty slot means a value the roll never
    // makes.
    for (std::size_t v = 0; v < seen.size(); ++v) EXPECT_GT(seen[v], 0) << v;
}

TEST(RandomTest, AScriptRepeatsOnItsOwnThreadOnly) {
    ScriptedRolls outer({7});
    {
        ScriptedRolls script({19, 20, 99});
        EXPECT_EQ((std::vector<std::uint32_t>{roll(), roll(), roll(), roll()}),
                  (std::vector<std::uint32_t>{19, 20, 99, 19}));
        EXPECT_EQ(script.drawn(), 4u);

        std::vector<std::uint32_t> elsewhere;
        std::thread([&] {
            for (int i = 0; i < 200; ++i) elsewhere.push_back(roll());
        }).join();
        int sevens = 0;
        for (const std::uint32_t r : elsewhere) sevens += r == 7 ? 1 : 0;
        EXPECT_LT(sevens, 200);
        EXPECT_EQ(script.drawn(), 4u);
    }
    // The inner script took the four rolls above, so this is the outer script's first and only
    // draw.
    EXPECT_EQ(roll(), 7u);
    EXPECT_EQ(outer.drawn(), 1u);
}

}  // namespace
