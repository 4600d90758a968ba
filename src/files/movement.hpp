/*
 * Vector and StepDistance are named records that the object-notation reader decodes by asking
 * field_index for a field's position in kShape and deserialize for its value. A Vector in a list
 * is decoded straight into a new last slot of its row, so the row keeps the order of the text.
 * MovementMap maps a unit kind to its StepDistance and reads itself as its base map type. It
 * parses from a stream or a text, and its load serves the store from the key's file.
 */
#pragma once
// "/movement.ron": unit kind -> walking step tables.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/ron/reader.hpp"
#include "platform/store/store_fwd.hpp"

namespace files {

// One step of a walk cycle.
struct Vector {
    std::int32_t i = 0;  // horizontal distance; read from x_axis rows
    std::int32_t j = 0;  // vertical distance; read from y_axis rows

    // The order of the names fixes the indices that deserialize switches on: i is 0, j is 1.
    static constexpr platform::ron::RecordShape<2> kShape{"Vector", {"i", "j"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, Vector& out);
    static bool read_list_element(platform::ron::Reader& r, std::vector<Vector>& row) {
        return deserialize(r, row.emplace_back());
    }
    friend bool operator==(const Vector&, const Vector&) = default;
};

struct StepDistance {
    // Row r serves the axis value r - 1 (left/up, none, right/down); entry k is step k.
    std::vector<std::vector<Vector>> x_axis;
    std::vector<std::vector<Vector>> y_axis;

    // x_axis is field 0 and y_axis is field 1, as StepDistance::deserialize reads them.
    static constexpr platform::ron::RecordShape<2> kShape{"StepDistance", {"x_axis", "y_axis"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, StepDistance& out);
    friend bool operator==(const StepDistance&, const StepDistance&) = default;
};

struct MovementMap : std::unordered_map<std::string, StepDistance> {
    using unordered_map::unordered_map;

    static bool deserialize(platform::ron::Reader& r, MovementMap& out) {
        return r.read(static_cast<std::unordered_map<std::string, StepDistance>&>(out));
    }
    static tl::expected<MovementMap, platform::ron::Error> parse(std::istream& in) {
        return platform::ron::parse_stream<MovementMap>(in);
    }
    static tl::expected<MovementMap, platform::ron::Error> parse_str(std::string_view text) {
        return platform::ron::parse_text<MovementMap>(text);
    }
    static tl::expected<platform::store::Loaded<MovementMap>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);
};

}  // namespace files
