#pragma once
// The state shared by all scenes; the scene stack owns it for the whole run.

#include <array>
#include <cstdint>
#include <utility>

#include "controls.hpp"
#include "image_cache.hpp"
#include "platform/store/store.hpp"

namespace game {

struct Game {
    controls::ControlState input;
    platform::store::Store store;
    // The images made from the sheets, under their keys; see ImageCache.
    ImageCache image_cache;
    std::int32_t players = 2;            // 1 to 4
    std::uint32_t start_lane = 0;        // runs on from one encounter to the next
    std::uint32_t encounter_number = 1;  // 1 to 8
    std::array<float, 2> screen_scale{2.0f, 2.0f};
    bool start_encounter = true;
    bool show_blood = true;

    explicit Game(platform::store::Store s) : store(std::move(s)) {}

    // The store is rooted at the current directory; if that cannot be resolved the program
    // stops with "error creating store".
    static Game create();
};

}  // namespace game
