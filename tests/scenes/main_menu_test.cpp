// The main menu's choices driven through the key handlers exactly as the frame loop calls them.
#include "scenes/main_menu.hpp"

#include <gtest/gtest.h>

#include "event_loop.hpp"
#include "platform/framework/keycodes.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace keys = platform::framework::keys;
using platform::framework::KeyCode;
using scenes::main_menu::MainMenu;

// Builds what the frame loop owns: a headless context over a temporary folder, a scene stack with
// the main menu on top, and the MainState that takes the stack with the key bindings, so tests can
// send it raw key events.
class MainMenuInput : public ::testing::Test {
protected:
    void SetUp() override {
        // MainMenu::create reads this screen and palettes.yaml through the context's filesystem;
        // without them SetUp would stop at the assertion below.
        dir.write("menu.ron",
                  "Screen(text: [], images: [], cursor: Image(sheet: \"sel.cel\", image: 0, x: 1, "
                  "y: 2))");
        dir.write("palettes.yaml", "default: [0x000, 0xfff]\n");
        platform::framework::Filesystem fs;
        fs.add_root(dir.path());
        // The context is kept in the fixture because scenes().update later needs it.
        ctx = platform::framework::Context::headless(std::move(fs));
        scenes::SceneStack stack(game::Game::create());
        auto menu = MainMenu::create(*ctx, stack.world().store);
        ASSERT_TRUE(menu) << menu.error().debug_form();
        stack.push(std::make_unique<MainMenu>(std::move(*menu)));
        // The stack is moved into the state, so from here on scenes are reached only through
        // state->scenes().
        state.emplace(controls::create_key_bindings(), std::move(stack));
    }

    game::Game& game() { return state->scenes().world(); }
    // The static_cast holds only while the menu is on top; after the start test's update a fade is
    // on top and menu() is not called again.
    const MainMenu& menu() { return static_cast<const MainMenu&>(state->scenes().current()); }
    // Space also gets its typed character, as a real press would; the player count steps on that
    // character, not on the key-down.
    void press(KeyCode k) {
        state->key_down_event(k);
        if (k == keys::Space) state->text_input_event(U' ');
    }
    void release(KeyCode k) { state->key_up_event(k); }
    void tap(KeyCode k) {
        press(k);
        release(k);
    }
    // Down wraps over rows 0 to 3, so any row in that range ends the loop.
    void to_row(int row) {
        while (menu().cursor_row() != row) tap(keys::Down);
    }

    // Members are destroyed in reverse order, so the state and its scenes go before the context,
    // and the folder goes last.
    test_support::TempDir dir;
    std::unique_ptr<platform::framework::Context> ctx;
    std::optional<event_loop::MainState> state;
};

// Right adds one player, Left takes one away and Space adds two, all wrapping within 1 to 4 (4
// Right gives 1, 1 Space gives 3), and the cursor stays on row 0 throughout.
TEST_F(MainMenuInput, PlayerCountWrapsBothWays) {
    struct Case {
        std::int32_t from;
        KeyCode key;
        std::int32_t to;
    };
    const Case cases[] = {{2, keys::Right, 3}, {4, keys::Right, 1}, {1, keys::Left, 4},
                          {3, keys::Left, 2},  {2, keys::Space, 4}, {4, keys::Space, 2},
                          {1, keys::Space, 3}, {3, keys::Space, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        game().players = c.from;
        tap(c.key);
        EXPECT_EQ(game().players, c.to) << c.from;
        EXPECT_EQ(menu().cursor_row(), 0);
    }
}

// The cursor moves on release only: two presses of Down count once. Up from row 1 gives 0 and then
// wraps to 3, and Down from 3 wraps back to 0.
TEST_F(MainMenuInput, CursorMovesOnReleaseOnlyAndWraps) {
    press(keys::Down);
    press(keys::Down);  // auto-repeat
    EXPECT_EQ(menu().cursor_row(), 0);
    release(keys::Down);
    EXPECT_EQ(menu().cursor_row(), 1);
    tap(keys::Up);
    tap(keys::Up);
    EXPECT_EQ(menu().cursor_row(), 3);
    tap(keys::Down);
    EXPECT_EQ(menu().cursor_row(), 0);
}

// Row 1 holds the blood setting: Left clears it, Right sets it, and Space leaves it as it is.
TEST_F(MainMenuInput, BloodTogglesWithArrowsButNotWithSpace) {
    to_row(1);
    tap(keys::Left);
    EXPECT_FALSE(game().show_blood);
    tap(keys::Right);
    EXPECT_TRUE(game().show_blood);
    tap(keys::Space);
    EXPECT_TRUE(game().show_blood);
}

TEST_F(MainMenuInput, HeldRightWhileDownIsTappedAddsThreePlayersAndMovesOn) {
    press(keys::Right);  // its own calls see the table before the press: nothing yet
    EXPECT_EQ(game().players, 2);
    tap(keys::Down);  // raw, effect and release calls each see Right held: 2 -> 3 -> 4 -> 1
    EXPECT_EQ(game().players, 1);
    EXPECT_EQ(menu().cursor_row(), 1);
}

// W, Return and a typed 'x' change neither the player count nor the cursor row.
TEST_F(MainMenuInput, OtherKeysActOnlyThroughPlayerOnesControls) {
    tap(keys::W);
    tap(keys::Return);
    state->text_input_event(U'x');
    EXPECT_EQ(game().players, 2);
    EXPECT_EQ(menu().cursor_row(), 0);
    press(keys::Space);  // 2 -> 3 at the character
    tap(keys::G);        // player 3's button while Space is held: raw, effect, release
    // From 3, the three steps that G brings while Space is held wrap it 4, 1, 2.
    EXPECT_EQ(game().players, 2);
}

TEST_F(MainMenuInput, StartRowSelectsAndTheNextUpdatePushesAFadeOut) {
    // It is cleared first, so that the assertion below shows the selection set it.
    game().start_encounter = false;
    to_row(2);
    tap(keys::Space);
    EXPECT_TRUE(menu().selected());
    EXPECT_TRUE(game().start_encounter);
    state->scenes().update(*ctx);
    EXPECT_EQ(state->scenes().current().name(), "Fade in");
    EXPECT_EQ(state->scenes().scenes().size(), 2u);
}

}  // namespace
