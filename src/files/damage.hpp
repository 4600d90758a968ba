/*
 * Declares the damage table and the entity-file table as unordered maps that double as
 * object-notation records. Each map inherits the standard map, so it can be used directly as one.
 * deserialize reads into the base map. parse and parse_str read a stream or a text through the
 * platform reader. load is the store's loader.
 */
#pragma once
// "/damage.ron" (unit kind -> animation name -> damage) and "/entities.ron" (unit kind ->
// resource key of its animation file): plain maps of the object notation.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/ron/reader.hpp"
#include "platform/store/store_fwd.hpp"

namespace files {

// Unit kind, then animation name, then damage. Values must fit in uint32.
struct DamageMap : std::unordered_map<std::string, std::unordered_map<std::string, std::uint32_t>> {
    using unordered_map::unordered_map;
    using Base = std::unordered_map<std::string, std::unordered_map<std::string, std::uint32_t>>;

    // The cast makes the reader see a plain nested map rather than the derived type.
    static bool deserialize(platform::ron::Reader& r, DamageMap& out) {
        return r.read(static_cast<Base&>(out));
    }
    static tl::expected<DamageMap, platform::ron::Error> parse(std::istream& in) {
        return platform::ron::parse_stream<DamageMap>(in);
    }
    static tl::expected<DamageMap, platform::ron::Error> parse_str(std::string_view text) {
        return platform::ron::parse_text<DamageMap>(text);
    }
    static tl::expected<platform::store::Loaded<DamageMap>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);
};

// Unit kind to the resource key of its animation file, read the same way as DamageMap.
struct EntityFileMap : std::unordered_map<std::string, std::string> {
    using unordered_map::unordered_map;
    using Base = std::unordered_map<std::string, std::string>;

    static bool deserialize(platform::ron::Reader& r, EntityFileMap& out) {
        return r.read(static_cast<Base&>(out));
    }
    static tl::expected<EntityFileMap, platform::ron::Error> parse(std::istream& in) {
        return platform::ron::parse_stream<EntityFileMap>(in);
    }
    static tl::expected<EntityFileMap, platform::ron::Error> parse_str(std::string_view text) {
        return platform::ron::parse_text<EntityFileMap>(text);
    }
    static tl::expected<platform::store::Loaded<EntityFileMap>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);
};

}  // namespace files
