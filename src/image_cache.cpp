/*
 * Holds ImageCache's lookup, which stops the program on a missing key, and its eviction, which
 * frees budget for a new image.
 */
#include "image_cache.hpp"

#include <algorithm>
#include <string>

#include "platform/fatal.hpp"

namespace game {

const ImageCache::Image& ImageCache::at(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        platform::fatal("no image under \"" + std::string(key) + "\" in the image cache");
    return found->second.image;
}

void ImageCache::make_room(const ImageCost& cost) {
    // The free room is budget_ minus bytes_, with min keeping it at zero rather than wrapping: a
    // budget of 256 with 300 bytes held leaves 0. Each pass evicts one entry.
    while (cost.bytes > budget_ - std::min(bytes_, budget_)) {
        auto oldest = entries_.end();
        // A linear scan for the entry with the smallest last_use among those not asked for by the
        // current screen.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.screen != screen_ &&
                (oldest == entries_.end() || it->second.last_use < oldest->second.last_use))
                oldest = it;
        // Only entries of the current screen remain, and the new image still does not fit.
        if (oldest == entries_.end()) {
            platform::fatal("the image of \"" + std::string(cost.sheet) + "\" in palette \"" +
                            std::string(cost.palette) + "\" needs " + std::to_string(cost.bytes) +
                            " bytes, and the images made take " + std::to_string(bytes_) +
                            ": more than the budget of " + std::to_string(budget_) +
                            " bytes for all images");
        }
        // The entry's bytes are subtracted before the erase, which invalidates the iterator.
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
}

}  // namespace game
