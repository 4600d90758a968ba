#pragma once
// The state shared by all scenes; the scene stack owns it for the whole run.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>

#include "controls.hpp"
#include "platform/framework/error.hpp"
#include "platform/framework/graphics/image.hpp"
#include "platform/store/store.hpp"

namespace game {

// What all the images of the cache may take together, for the whole run. The sample data's
// menus and fights hold less than 16 MiB of them; two images of a sheet of the largest
// accepted side take 205 MiB, and the budget refuses a third.
inline constexpr std::uint64_t kMaxImageCacheBytes = std::uint64_t{256} << 20;

// What an image will cost the cache, known before it is made, and what the stop names when
// the budget would be passed: the sheet and the palette it is coloured with (a palette's
// name, the hash of a menu palette, the terrain type of a scenery sheet).
struct ImageCost {
    std::uint64_t bytes = 0;
    std::string_view sheet;
    std::string_view palette;
};

struct Game {
    controls::ControlState input;
    platform::store::Store store;
    // Images made once under a key and kept, unchanged, for the rest of the run; see
    // cached_image.
    std::map<std::string, platform::framework::graphics::Image, std::less<>> image_cache;
    std::uint64_t image_cache_bytes = 0;  // what the images of image_cache take together
    std::int32_t players = 2;             // 1 to 4
    std::uint32_t start_lane = 0;         // runs on from one encounter to the next
    std::uint32_t encounter_number = 1;   // 1 to 8
    std::array<float, 2> screen_scale{2.0f, 2.0f};
    bool start_encounter = true;
    bool show_blood = true;

    explicit Game(platform::store::Store s) : store(std::move(s)) {}

    // The image under `key`: made by make() (a tl::expected<Image, FrameworkError>) on the
    // first request of the key and kept; the key alone decides. An image whose cost would
    // take the cache past kMaxImageCacheBytes stops the program before make() runs. A failed
    // make() keeps nothing.
    template <class Make>
    tl::expected<const platform::framework::graphics::Image*, platform::framework::FrameworkError>
    cached_image(std::string_view key, const ImageCost& cost, Make&& make) {
        auto cached = image_cache.find(key);
        if (cached == image_cache.end()) {
            refuse_past_image_budget(cost);
            auto made = std::forward<Make>(make)();
            if (!made) return tl::unexpected(std::move(made.error()));
            cached = image_cache.emplace(std::string(key), std::move(*made)).first;
            image_cache_bytes += cost.bytes;
        }
        return &cached->second;
    }

    // Stops the program if an image of `cost` would take the cache past its budget.
    void refuse_past_image_budget(const ImageCost& cost) const;

    // The store is rooted at the current directory; if that cannot be resolved the program
    // stops with "error creating store".
    static Game create();
};

}  // namespace game
