#include "scenes/main.hpp"

namespace scenes::main {

SceneChange MainScene::update(game::Game&, Context&) {
    // TODO(menu): push the main menu or the practice encounter with a fade-in over it once
    // those scenes exist; until then the boot scene stays on top and does nothing.
    return SceneChange::none();
}

}  // namespace scenes::main
