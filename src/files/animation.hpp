/*
 * Describes the RON animation files: a map of animation names, each a list of frames, each a list
 * of sprite parts that name a sheet, an image, an offset and a role. Every type carries a
 * RecordShape listing its record name and field names. Its deserialize relies on that field order,
 * and the list readers append parsed elements in place. AnimationMap adds text and stream parsing
 * and a store loader to the plain map.
 */
#pragma once
// Animation files ("/" + unit kind + ".ron"): animation name -> frames of sprite parts.

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/named_enum.hpp"
#include "platform/ron/reader.hpp"
#include "platform/store/store_fwd.hpp"

namespace files {

// The role of a sprite part; read by its bare variant name.
struct ImageType : platform::NamedEnum<ImageType> {
    // The enumerators' order must match the order of kNames.
    enum Value : std::uint8_t { NonSolid, Collidee, Collider, Blood, BloodStain };
    static constexpr platform::EnumNames<Value, 5> kNames{
        "ImageType", {"NonSolid", "Collidee", "Collider", "Blood", "BloodStain"}};

    constexpr ImageType() = default;
    // The implicit conversions let an ImageType be compared and switched on like its Value.
    constexpr ImageType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    Value value = NonSolid;
};

// One sprite part of a frame; written with the record name "Image".
struct SpriteImage {
    std::string sheet;
    // An index into the named sheet's images.
    std::uint64_t image = 0;
    std::int32_t x = 0;  // offset of the left edge for a unit facing right
    std::int32_t y = 0;
    ImageType image_type;

    // deserialize's switch depends on this field order; reordering the names breaks reading.
    static constexpr platform::ron::RecordShape<5> kShape{
        "Image", {"sheet", "image", "x", "y", "image_type"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, SpriteImage& out);
    // The element is added before it is read, so a failed read leaves a partly filled element at
    // the end of the list.
    static bool read_list_element(platform::ron::Reader& r, std::vector<SpriteImage>& list) {
        return deserialize(r, list.emplace_back());
    }
    friend bool operator==(const SpriteImage&, const SpriteImage&) = default;
};

struct Frame {
    std::vector<SpriteImage> images;

    static constexpr platform::ron::RecordShape<1> kShape{"Frame", {"images"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, Frame& out);
    static bool read_list_element(platform::ron::Reader& r, std::vector<Frame>& list) {
        return deserialize(r, list.emplace_back());
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct Animation {
    std::vector<Frame> frames;
    // Frame indices in showing order; none: the frames in their own order.
    std::optional<std::vector<std::int32_t>> order;

    // The third argument flags field 1, order, which is the member held in std::optional.
    static constexpr platform::ron::RecordShape<2> kShape{
        "Animation", {"frames", "order"}, platform::ron::bit(1)};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, Animation& out);
    friend bool operator==(const Animation&, const Animation&) = default;
};

// Animation name -> animation.
struct AnimationMap : std::unordered_map<std::string, Animation> {
    using unordered_map::unordered_map;

    static bool deserialize(platform::ron::Reader& r, AnimationMap& out);
    // Both parse functions return the RON reader's error in place of a map when reading fails.
    static tl::expected<AnimationMap, platform::ron::Error> parse(std::istream& in) {
        return platform::ron::parse_stream<AnimationMap>(in);
    }
    static tl::expected<AnimationMap, platform::ron::Error> parse_str(std::string_view text) {
        return platform::ron::parse_text<AnimationMap>(text);
    }
    // Loads through load_metadata using only the key and the context; the store argument is not
    // used.
    static tl::expected<platform::store::Loaded<AnimationMap>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);
};

}  // namespace files
