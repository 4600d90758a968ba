// Screen after screen in one run, each built as the program builds it (by the boot scene) and
// shown for a few updates: what the image cache holds over menus and fights, on the sample
// data and with the knights' sheet made large.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/framework/graphics/graphics.hpp"
#include "scene.hpp"
#include "scenes/fight_context.hpp"
#include "scenes/main.hpp"

namespace {

namespace fs = std::filesystem;

// A copy of the sample folder with the knights' sheet at texture_size `side` (512 as made).
struct Folder : test_fight::Folder {
    explicit Folder(int side) {
        const std::string size = "texture_size: " + std::to_string(side);
        edit("dos_files.ron", "file: \"knight.cel\", texture_size: 512",
             "file: \"knight.cel\", " + size);
        edit("files.yaml", "file: \"knight.cel\"\n    texture_size: 512",
             "file: \"knight.cel\"\n    " + size);
    }
};

// A run: the boot scene builds each next screen, which is then updated and drawn.
struct Screens {
    explicit Screens(const fs::path& folder) : fc(folder, /*alone=*/true) {}
    test_fight::FightContext fc;
    scenes::main::MainScene boot;

    game::Game& game() { return *fc.game; }
    // A fight of `players` knights (0: the main menu), shown for 8 updates (4 logic steps: the
    // knights are in and drawn).
    void show(int players) {
        game().start_encounter = players > 0;
        if (players > 0) game().players = players;
        auto change = boot.update(game(), *fc.ctx);
        auto* pushed = std::get_if<2>(&change.variant());
        ASSERT_TRUE(pushed);
        scenes::Scene& screen = *pushed->scenes.front();
        for (int i = 0; i < 8; ++i) {
            screen.update(game(), *fc.ctx);
            ASSERT_TRUE(screen.draw(game(), *fc.ctx));
        }
    }
    // Key -> the texture of its image.
    std::map<std::string, const void*> images() {
        std::map<std::string, const void*> out;
        for (const auto& [key, entry] : game().image_cache) out[key] = entry.image.texture().get();
        return out;
    }
};

// The sample data never comes near the budget: over menus and fights of every size each image
// is made once and kept, the same one, for the run.
TEST(ScreensOverARun, OnTheSampleDataEveryImageIsMadeOnceAndKept) {
    Screens run(test_fight::sample_folder());
    ASSERT_TRUE(run.fc);
    std::map<std::string, const void*> seen;
    for (int players : {0, 1, 0, 4, 0, 2, 0, 3, 1}) {
        SCOPED_TRACE(players);
        run.show(players);
        const auto now = run.images();
        for (const auto& [key, texture] : seen) {
            const auto kept = now.find(key);
            ASSERT_NE(kept, now.end()) << key << " has gone";
            EXPECT_EQ(kept->second, texture) << key << " was made again";
        }
        seen = now;
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_LT(run.game().image_cache.bytes(), std::uint64_t{16} << 20);
}

// Whether a fight plays depends on what it draws: the knights' images of an earlier fight give
// way to the next fight's. Each row's second fight alone fits the budget, and would not with
// the first fight's images kept beside it.
struct Sequence {
    int side;
    int first, second;
};

class LargeKnights : public ::testing::TestWithParam<Sequence> {};

TEST_P(LargeKnights, AFightAfterAnotherPlaysAsItWouldAlone) {
    const Sequence s = GetParam();
    Folder folder(s.side);
    Screens run(folder.path());
    ASSERT_TRUE(run.fc);
    const std::uint64_t knight = std::uint64_t(s.side) * s.side * 4;
    run.show(0);
    run.show(s.first);
    ASSERT_GT(knight * (s.first + 1 + s.second), game::kMaxImageCacheBytes);
    run.show(0);
    run.show(s.second);
    // The second fight's knights, each in its own palette, are all there.
    int knights = 0;
    for (const auto& [key, texture] : run.images()) knights += key.starts_with("knight.cel-");
    EXPECT_EQ(knights, s.second);
    EXPECT_LE(run.game().image_cache.bytes(), game::kMaxImageCacheBytes);
}

INSTANTIATE_TEST_SUITE_P(ScreensOverARun, LargeKnights,
                         ::testing::Values(Sequence{3900, 1, 4}, Sequence{5181, 1, 2}),
                         [](const auto& info) {
                             return "side" + std::to_string(info.param.side) + "_" +
                                    std::to_string(info.param.first) + "then" +
                                    std::to_string(info.param.second);
                         });

// A fight whose own images pass the budget still stops, after an earlier fight too, and the
// line counts only the images of the fight that stops.
TEST(ScreensOverARun, AFightWhoseOwnImagesPassTheBudgetStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Folder folder(5181);
    Screens run(folder.path());
    ASSERT_TRUE(run.fc);
    run.show(0);
    run.show(1);
    run.show(0);
    EXPECT_EXIT(run.show(4), testing::ExitedWithCode(101),
                "^the image of \"knight.cel\" in palette \"[a-z_]+\" needs 107371044 bytes, and "
                "the images made take 2[0-9]{8}: more than the budget of 268435456 bytes for all "
                "images\n$");
}

}  // namespace
