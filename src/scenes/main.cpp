#include "scenes/main.hpp"

#include <string>

#include "platform/fatal.hpp"
#include "scenes/encounter.hpp"
#include "scenes/fade.hpp"
#include "scenes/main_menu.hpp"

using platform::framework::Context;

namespace scenes::main {

std::string terrain_file_name(std::uint32_t encounter_number) {
    return "wa" + std::to_string(encounter_number) + ".t";
}

SceneChange MainScene::update(game::Game& game, Context& ctx) {
    // Whatever comes next is a screen of its own: the images of the one before may give way to
    // its images (the cache's budget is the shown screen's).
    game.image_cache.begin_screen();
    std::vector<std::unique_ptr<Scene>> next;
    if (game.start_encounter) {
        auto fight =
            encounter::EncounterScene::create(ctx, game, encounter::practice_unit_kinds(), "wab1",
                                              terrain_file_name(game.encounter_number));
        if (!fight) platform::fatal("failed to init practice encounter", fight.error());
        next.push_back(std::move(*fight));
    } else {
        auto menu = menu::Menu::create(ctx, game.store, "/menu.ron");
        if (!menu) platform::fatal("failed to init menu scene", menu.error());
        next.push_back(std::make_unique<main_menu::MainMenu>(std::move(*menu)));
    }
    next.push_back(std::make_unique<fade::FadeIn>(false));
    return SceneChange::push_all(std::move(next));
}

}  // namespace scenes::main
