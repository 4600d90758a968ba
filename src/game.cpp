/*
 * Builds a Game around a store rooted at "."; a failing store stops the program.
 */
#include "game.hpp"

#include "platform/fatal.hpp"

namespace game {

Game Game::create() {
    auto store = platform::store::Store::create(".");
    if (!store) platform::fatal("error creating store", store.error());
    return Game(std::move(*store));
}

}  // namespace game
