#pragma once
// Palettes: "/palettes.ron" (per palette owner, colour index -> colour word) and
// "/palettes.yaml" (palette name -> list of colour words).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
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
#include "platform/yaml/error.hpp"

namespace files {

// The palette owners of "/palettes.ron"; read by bare variant name.
struct Asset : platform::NamedEnum<Asset> {
    enum Value : std::uint8_t {
        BlueKnight,
        OrangeKnight,
        RedKnight,
        GreenKnight,
        BlackKnight,
        BlueFlashKnight,
        OrangeFlashKnight,
        RedFlashKnight,
        GreenFlashKnight,
        BlackFlashKnight,
        TroggSpear,
        Grassland,
        Forest,
        Swampland,
        Wasteland,
    };
    static constexpr platform::EnumNames<Value, 15> kNames{
        "Asset",
        {"BlueKnight", "OrangeKnight", "RedKnight", "GreenKnight", "BlackKnight", "BlueFlashKnight",
         "OrangeFlashKnight", "RedFlashKnight", "GreenFlashKnight", "BlackFlashKnight",
         "TroggSpear", "Grassland", "Forest", "Swampland", "Wasteland"}};

    constexpr Asset() = default;
    constexpr Asset(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    Value value = BlueKnight;
};

// Colour index -> colour word (red, green and blue in the three low nibbles).
using ColourOverrides = std::map<std::size_t, std::uint16_t>;

// "/palettes.ron", read directly from the file system by the encounter set-up.
struct AssetPaletteMap : std::map<Asset, ColourOverrides> {
    using map::map;

    static bool deserialize(platform::ron::Reader& r, AssetPaletteMap& out) {
        return r.read(static_cast<std::map<Asset, ColourOverrides>&>(out));
    }
    static tl::expected<AssetPaletteMap, platform::ron::Error> parse(std::istream& in) {
        return platform::ron::parse_stream<AssetPaletteMap>(in);
    }
    static tl::expected<AssetPaletteMap, platform::ron::Error> parse_str(std::string_view text) {
        return platform::ron::parse_text<AssetPaletteMap>(text);
    }
};

// "/palettes.yaml": palette name -> colour words. The words are plain YAML integers from 0 to
// 65535 in decimal, 0x, 0o or 0b, optionally behind "+"; anything else fails the file.
// The colour words that one palette file may hold in all, aliases expanded: far above what
// the game needs, and a bound on what a few aliases may expand to.
inline constexpr std::size_t kMaxPaletteWords = 65536;

struct PaletteMap : std::unordered_map<std::string, std::vector<std::uint16_t>> {
    using unordered_map::unordered_map;

    static tl::expected<PaletteMap, platform::yaml::Error> parse_str(std::string_view text);
    static tl::expected<PaletteMap, platform::yaml::Error> parse(std::istream& in);
    static tl::expected<platform::store::Loaded<PaletteMap>, YamlLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);
};

}  // namespace files
