#pragma once
// The main menu: the menu screen of "/menu.ron" with a cursor on one of four rows, the number
// of players and the blood display. Player 1's controls, as the control table shows them
// when an event arrives, move the cursor and change the choices.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "scenes/menu.hpp"

namespace scenes::main_menu {

// The cursor's y on each row: players, blood, start, no action.
inline constexpr std::array<float, 4> kCursorRows{85.0f, 110.0f, 152.0f, 172.0f};

// The fixed texts, each built once on first use.
const files::Text& ON();
const files::Text& OFF();
const files::Text& PLAYER_COUNT();  // a template: its string becomes the number of players

class MainMenu : public Scene {
public:
    explicit MainMenu(menu::Menu menu) : menu_(std::move(menu)) {}
    // The menu of "/menu.ron", nothing selected, the cursor on row 0.
    static tl::expected<MainMenu, menu::MenuError> create(platform::framework::Context& ctx,
                                                          platform::store::Store& store);

    SceneChange update(game::Game& game, platform::framework::Context& ctx) override;
    tl::expected<void, platform::framework::FrameworkError> draw(
        game::Game& game, platform::framework::Context& ctx) override;
    void input(game::Game& game, const controls::InputEvent& event, bool started) override;
    std::string_view name() const override { return "Main menu"; }
    bool draws_below() const override { return false; }

    const menu::Menu& menu() const { return menu_; }
    bool selected() const { return selected_; }
    std::uint8_t cursor_row() const { return cursor_row_; }

private:
    menu::Menu menu_;
    bool selected_ = false;
    std::uint8_t cursor_row_ = 0;
    // The cursor's colour image, made from `cursor_atlas_` with the menu's palette, neither of
    // which changes: kept by the menu between frames, never in Game::image_cache.
    std::shared_ptr<const objects::TextureAtlas> cursor_atlas_;
    std::optional<platform::framework::graphics::Image> cursor_image_;
};

}  // namespace scenes::main_menu
