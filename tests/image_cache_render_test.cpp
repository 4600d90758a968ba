// The image cache under a real context: images of 2 x 2 pixels, each counted at what the test
// says it costs, against a budget of a few of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_cache.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/fight_context.hpp"

namespace {

namespace gfx = platform::framework::graphics;

constexpr std::uint64_t kUnit = 1000;  // what each image of these tests costs

class Cache : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fight) << "no window"; }

    // The image under `key`, counting the images made.
    const gfx::Image* get(const std::string& key, std::uint64_t units = 1) {
        auto got = cache.image(key, {units * kUnit, key, "p"}, [&] {
            ++made;
            return gfx::Image::from_rgba8(*fight.ctx, 2, 2, std::vector<std::uint8_t>(16, 255));
        });
        EXPECT_TRUE(got);
        return got ? *got : nullptr;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : cache) out.push_back(k);
        return out;
    }

    test_fight::FightContext fight;
    game::ImageCache cache{4 * kUnit};
    int made = 0;
};

// Below the budget every image is made once and kept, from screen to screen.
TEST_F(Cache, BelowTheBudgetAnImageIsMadeOnceForTheRun) {
    const auto* a = get("a");
    get("b");
    cache.begin_screen();
    EXPECT_EQ(get("a"), a);
    get("c");
    cache.begin_screen();
    get("d");
    EXPECT_EQ(made, 4);
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(cache.bytes(), 4 * kUnit);
    EXPECT_EQ(cache.at("a").texture(), a->texture());
}

// Past the budget, what earlier screens asked for and the current one has not gives way,
// least recently used first; an image the current screen asks for again is its own.
TEST_F(Cache, PastTheBudgetImagesOfEarlierScreensGiveWayLeastRecentlyUsedFirst) {
    get("a");
    get("b");
    get("c");
    get("a");  // now "b" is the least recently used
    cache.begin_screen();
    get("d");  // fits: 4 of 4
    get("e");  // "b" gives way
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "c", "d", "e"}));
    get("c");  // this screen's own now
    get("f");  // "a" gives way, not "c"
    EXPECT_EQ(keys(), (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_EQ(cache.bytes(), 4 * kUnit);
    EXPECT_EQ(made, 6);
}

// Where the current screen's own images leave no room, the program stops, naming what the
// images held take once the earlier screens' have gone.
TEST_F(Cache, PastTheBudgetTheCurrentScreensOwnImagesStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    get("a");
    get("b");
    cache.begin_screen();
    get("c");
    get("d");
    EXPECT_EXIT(get("e", 3), testing::ExitedWithCode(101),
                "^the image of \"e\" in palette \"p\" needs 3000 bytes, and the images made take "
                "2000: more than the budget of 4000 bytes for all images\n$");
    // An image larger than the whole budget, whatever else is held.
    EXPECT_EXIT(get("h", 5), testing::ExitedWithCode(101),
                "needs 5000 bytes, and the images made take 2000: more than the budget of 4000");
    get("e", 2);  // room once "a" and "b" have gone
    EXPECT_EQ(keys(), (std::vector<std::string>{"c", "d", "e"}));
}

// A failed image keeps nothing: the next request makes it again.
TEST_F(Cache, AFailedImageIsNotKept) {
    auto failed = cache.image("x", {kUnit, "x", "p"}, [&] {
        return gfx::Image::from_rgba8(*fight.ctx, 0, 2, std::vector<std::uint8_t>{});
    });
    EXPECT_FALSE(failed);
    EXPECT_FALSE(cache.contains("x"));
    EXPECT_EQ(cache.bytes(), 0u);
    get("x");
    EXPECT_EQ(made, 1);
}

}  // namespace
