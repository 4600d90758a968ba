/*
 * Tests of the main scene: the terrain file name built from an encounter number, and the scene
 * stack's two updates after a finished fade-out. In the second test a fade-out finished ahead of
 * time sits over the main menu and the main scene. The first update removes both the fade and the
 * menu. The second update, with the main scene on top and start_encounter false, puts the menu
 * back under a fade that is not fading out.
 */
#include "scenes/main.hpp"

#include <gtest/gtest.h>

#include "scenes/fade.hpp"
#include "scenes/main_menu.hpp"
#include "support/temp_dir.hpp"

namespace {

// The name is "wa", the encounter number in decimal, then ".t"; encounters 1, 3 and 8 are checked.
TEST(MainScene, TerrainFileFollowsTheEncounterNumber) {
    EXPECT_EQ(scenes::main::terrain_file_name(1), "wa1.t");
    EXPECT_EQ(scenes::main::terrain_file_name(3), "wa3.t");
    EXPECT_EQ(scenes::main::terrain_file_name(8), "wa8.t");
}

TEST(MainScene, OnTopItPushesTheMenuUnderAFadeIn) {
    test_support::TempDir dir;
    // This minimal screen and the palette file below are what MainMenu::create reads, so it
    // succeeds on an otherwise empty folder.
    dir.write(
        "menu.ron",
        "Screen(text: [], images: [], cursor: Image(sheet: \"sel.cel\", image: 0, x: 1, y: 2))");
    dir.write("palettes.yaml", "default: [0x000, 0xfff]\n");
    platform::framework::Filesystem fs;
    fs.add_root(dir.path());
    auto ctx = platform::framework::Context::headless(std::move(fs));

    scenes::SceneStack stack(game::Game::create());
    stack.world().start_encounter = false;  // as a finished fight leaves it
    stack.push(std::make_unique<scenes::main::MainScene>());
    auto menu = scenes::main_menu::MainMenu::create(*ctx, stack.world().store);
    ASSERT_TRUE(menu);
    stack.push(std::make_unique<scenes::main_menu::MainMenu>(std::move(*menu)));
    // A finished fade-out takes itself and the menu away.
    auto fade = std::make_unique<scenes::fade::FadeIn>(true);
    // These three calls run the fade through one change and one draw, so the first update finds it
    // finished.
    fade->next_change();
    fade->before_draw(0.0);
    fade->after_draw(1.0);
    stack.push(std::move(fade));
    // A finished fade-out pops itself and the menu under it, which leaves only "Main".
    stack.update(*ctx);
    ASSERT_EQ(stack.scenes().size(), 1u);
    EXPECT_EQ(stack.current().name(), "Main");

    // "Main" is now on top with start_encounter false, so it pushes the menu and then a fade-in
    // over it, three scenes in all.
    stack.update(*ctx);
    ASSERT_EQ(stack.scenes().size(), 3u);
    EXPECT_EQ(stack.scenes()[1]->name(), "Main menu");
    EXPECT_EQ(stack.current().name(), "Fade in");
    EXPECT_FALSE(static_cast<scenes::fade::FadeIn&>(stack.current()).fade_out());
}

}  // namespace
