#pragma once
// "/dos_files.ron", the resource index: under which logical name each DOS data file of the
// folder "/gravelorn/" is found.

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/named_enum.hpp"
#include "platform/ron/reader.hpp"
#include "platform/store/store_fwd.hpp"

namespace files {

// The terrain kind of a terrain file; read by its bare variant name.
struct TerrainType : platform::NamedEnum<TerrainType> {
    enum Value : std::uint8_t { Grassland, Forest, Swampland, Wasteland };
    static constexpr platform::EnumNames<Value, 4> kNames{
        "TerrainType", {"Grassland", "Forest", "Swampland", "Wasteland"}};

    constexpr TerrainType() = default;
    constexpr TerrainType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    Value value = Grassland;
};

// A terrain file and its kind (the values of `Files::terrain`).
struct Terrain {
    std::string file;
    TerrainType terrain;

    static constexpr platform::ron::RecordShape<2> kShape{"Terrain", {"file", "terrain"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, Terrain& out);
    friend bool operator==(const Terrain&, const Terrain&) = default;
};

// A sprite object file and the side of the atlas it is packed into (the values of
// `Files::objects`).
struct TextureAtlasFile {
    std::string file;
    std::int32_t texture_size = 0;

    static constexpr platform::ron::RecordShape<2> kShape{"TextureAtlasFile",
                                                          {"file", "texture_size"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, TextureAtlasFile& out);
    friend bool operator==(const TextureAtlasFile&, const TextureAtlasFile&) = default;
};

struct Files {
    // Logical name of a PIV picture -> its file, relative to "/gravelorn/".
    std::unordered_map<std::string, std::string> scenes;
    std::unordered_map<std::string, Terrain> terrain;
    std::unordered_map<std::string, TextureAtlasFile> objects;
    // The collision-point table, relative to "/gravelorn/".
    std::string collide;

    static constexpr platform::ron::RecordShape<4> kShape{
        "Files", {"scenes", "terrain", "objects", "collide"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, Files& out);
    static bool deserialize_terrain(platform::ron::Reader& r, Files& out);
    static bool deserialize_objects(platform::ron::Reader& r, Files& out);

    // The whole stream (or text) as one `Files` record, then only white space and comments.
    static tl::expected<Files, platform::ron::Error> parse(std::istream& in);
    static tl::expected<Files, platform::ron::Error> parse_str(std::string_view text);

    // The store's loader ("/dos_files.ron").
    static tl::expected<platform::store::Loaded<Files>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);

    friend bool operator==(const Files&, const Files&) = default;
};

}  // namespace files
