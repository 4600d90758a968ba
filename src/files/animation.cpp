/*
 * Reads each animation type from RON: the record reader passes a field index in its kShape's
 * order, and a switch or test maps that index to a member. AnimationMap reads as its base map and
 * loads through load_metadata.
 */
#include "files/animation.hpp"

#include "files/metadata_loader.hpp"

namespace ron = platform::ron;

namespace files {

// Indices 0 to 3 follow kShape's order; the remaining index, 4, is image_type.
bool SpriteImage::deserialize(ron::Reader& r, SpriteImage& out) {
    return r.record(kShape, [&](std::size_t field) {
        switch (field) {
            case 0:
                return r.read(out.sheet);
            case 1:
                return r.read(out.image);
            case 2:
                return r.read(out.x);
            case 3:
                return r.read(out.y);
            default:
                return r.read(out.image_type);
        }
    });
}

bool Frame::deserialize(ron::Reader& r, Frame& out) {
    // A frame has one field, so any index reads the images.
    return r.record(kShape, [&](std::size_t) { return r.read(out.images); });
}

bool Animation::deserialize(ron::Reader& r, Animation& out) {
    return r.record(kShape, [&](std::size_t field) {
        // Index 1 is the order list.
        return field == 0 ? r.read(out.frames) : r.read(out.order);
    });
}

bool AnimationMap::deserialize(ron::Reader& r, AnimationMap& out) {
    // The whole file is read as the base map of names to animations.
    return r.read(static_cast<std::unordered_map<std::string, Animation>&>(out));
}

tl::expected<platform::store::Loaded<AnimationMap>, MetadataLoadError> AnimationMap::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    return load_metadata<AnimationMap>(key, ctx);
}

}  // namespace files
