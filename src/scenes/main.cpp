#include "scenes/main.hpp"

#include <string>

#include "platform/fatal.hpp"
#include "scenes/fade.hpp"
#include "scenes/main_menu.hpp"

using platform::framework::Context;

namespace scenes::main {

std::string terrain_file_name(std::uint32_t encounter_number) {
    return "wa" + std::to_string(encounter_number) + ".t";
}

SceneChange MainScene::update(game::Game& game, Context& ctx) {
    // TODO(encounter): when game.start_encounter is set, push the practice encounter with the
    // unit kinds "knight" and "dagger", the background "wab1" and terrain_file_name(
    // game.encounter_number), and a fade-in (fatal "failed to init practice encounter").
    // Until the encounter exists, a start leads back to the menu.
    auto menu = menu::Menu::create(ctx, game.store, "/menu.ron");
    if (!menu) platform::fatal("failed to init menu scene", menu.error());
    std::vector<std::unique_ptr<Scene>> next;
    next.push_back(std::make_unique<main_menu::MainMenu>(std::move(*menu)));
    next.push_back(std::make_unique<fade::FadeIn>(false));
    return SceneChange::push_all(std::move(next));
}

}  // namespace scenes::main
