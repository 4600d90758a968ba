#include "game.hpp"

#include <algorithm>
#include <string>

#include "platform/fatal.hpp"

namespace game {

void Game::refuse_past_image_budget(const ImageCost& cost) const {
    if (cost.bytes <= kMaxImageCacheBytes - std::min(image_cache_bytes, kMaxImageCacheBytes))
        return;
    platform::fatal("the image of \"" + std::string(cost.sheet) + "\" in palette \"" +
                    std::string(cost.palette) + "\" needs " + std::to_string(cost.bytes) +
                    " bytes, and the images made take " + std::to_string(image_cache_bytes) +
                    ": more than the budget of " + std::to_string(kMaxImageCacheBytes) +
                    " bytes for all images");
}

Game Game::create() {
    auto store = platform::store::Store::create(".");
    if (!store) platform::fatal("error creating store", store.error());
    return Game(std::move(*store));
}

}  // namespace game
