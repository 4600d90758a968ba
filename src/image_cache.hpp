#pragma once
// The colour images made from the sheets (one per sheet and palette, and the scenery's), under
// a text key, with a budget for what they take together.
//
// Below the budget an image is made on the first request of its key and kept, unchanged, for
// the rest of the run: the key alone decides, a later request with other colours gets the
// first image. The budget belongs to the screen that is shown (the menu, one fight): when a
// new image would pass it, the images that no request of the current screen has asked for
// give way, least recently used first, and only where the current screen's own images pass
// the budget does the program stop. So whether a fight plays depends on what it draws, not on
// the fights before it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>

#include "platform/framework/error.hpp"
#include "platform/framework/graphics/image.hpp"

namespace game {

// What all the images of the cache may take together. The sample data's menus and fights hold
// less than 16 MiB of them; two images of a sheet of the largest accepted side take 205 MiB,
// and the budget refuses a third on one screen.
inline constexpr std::uint64_t kMaxImageCacheBytes = std::uint64_t{256} << 20;

// What an image will cost the cache, known before it is made, and what the stop names when
// the budget would be passed: the sheet and the palette it is coloured with (a palette's
// name, the hash of a menu palette, the terrain type of a scenery sheet).
struct ImageCost {
    std::uint64_t bytes = 0;
    std::string_view sheet;
    std::string_view palette;
};

class ImageCache {
public:
    using Image = platform::framework::graphics::Image;

    struct Entry {
        Image image;
        std::uint64_t bytes = 0;
        std::uint64_t screen = 0;    // the last screen that asked for it
        std::uint64_t last_use = 0;  // when it was last asked for, in requests
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    explicit ImageCache(std::uint64_t budget = kMaxImageCacheBytes) : budget_(budget) {}

    // The image under `key`: made by make() (a tl::expected<Image, FrameworkError>) on the
    // first request of the key and kept. Before an image whose cost would pass the budget is
    // made, images of earlier screens are let go; if the current screen's own images leave no
    // room, the program stops. A failed make() keeps nothing.
    template <class Make>
    tl::expected<const Image*, platform::framework::FrameworkError> image(std::string_view key,
                                                                          const ImageCost& cost,
                                                                          Make&& make) {
        auto cached = entries_.find(key);
        if (cached == entries_.end()) {
            make_room(cost);
            auto made = std::forward<Make>(make)();
            if (!made) return tl::unexpected(std::move(made.error()));
            cached = entries_.emplace(std::string(key), Entry{std::move(*made), cost.bytes}).first;
            bytes_ += cost.bytes;
        }
        cached->second.screen = screen_;
        cached->second.last_use = ++uses_;
        return &cached->second.image;
    }

    // A new screen is being built: what was asked for until now belongs to earlier screens.
    void begin_screen() { ++screen_; }

    bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    // The image under `key`, which must be there.
    const Image& at(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }
    // What the images held take together.
    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t budget() const { return budget_; }

private:
    // Lets images of earlier screens go, least recently used first, until an image of `cost`
    // fits; stops the program when none is left to go and it still does not.
    void make_room(const ImageCost& cost);

    Entries entries_;
    std::uint64_t budget_;
    std::uint64_t bytes_ = 0;
    std::uint64_t screen_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace game
