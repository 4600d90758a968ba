/*
 * Turns the bytes of collide.hit into CollisionBoxes. The size and UTF-8 checks come first, then
 * the grammar parser builds a node tree, and each named_collision node is walked into a sheet
 * entry keyed by its file name. read_points converts one bounding_boxes node into its points and
 * their largest x and y. The span overload does the reading; the string_view overload and the
 * store loader both pass their bytes to it.
 */
#include "files/collide.hpp"

#include <algorithm>
#include <string>

#include "files/dos_loader.hpp"
#include "platform/debug_form.hpp"
#include "platform/number.hpp"
#include "platform/utf8.hpp"

namespace files::collide {

namespace {

// Maps the platform number error into the reader's own IntParseError, so that bad x and y texts
// both surface as CollideError::IntParse.
tl::expected<std::uint32_t, IntParseError> parse_u32(std::string_view text) {
    return platform::parse_unsigned<std::uint32_t>(text).map_error(
        [](platform::NumberError e) { return IntParseError{e}; });
}

// A bounding_boxes node holds the count node first, which is only checked for presence, then one
// coordinate node per point whose two children are its x and y number nodes. For the coordinate
// text "010020" the point is (10, 20).
tl::expected<CollisionPoints, CollideError> read_points(const CollideNode& node) {
    if (node.children.empty())
        return tl::unexpected<CollideError>(CollideError::NoBoundingBoxCount{});
    CollisionPoints points;
    // Starts at 1 to skip the count node.
    for (std::size_t k = 1; k < node.children.size(); ++k) {
        const CollideNode& coordinate = node.children[k];
        if (coordinate.children.empty())
            return tl::unexpected<CollideError>(CollideError::XCoord{});
        auto x = parse_u32(coordinate.children[0].text);
        if (!x) return tl::unexpected<CollideError>(CollideError::IntParse{x.error()});
        if (coordinate.children.size() < 2)
            return tl::unexpected<CollideError>(CollideError::YCoord{});
        auto y = parse_u32(coordinate.children[1].text);
        if (!y) return tl::unexpected<CollideError>(CollideError::IntParse{y.error()});
        points.points.emplace_back(*x, *y);
        // The maxima start at 0 and grow with each point; the grammar gives every bounding_boxes
        // entry at least one coordinate.
        points.max_x = std::max(points.max_x, *x);
        points.max_y = std::max(points.max_y, *y);
    }
    return points;
}

}  // namespace

// Builds the points as a bracketed list such as [(10, 20), (5, 7)] and hands it over as the raw
// value of the points field.
std::string CollisionPoints::debug_form() const {
    std::string points_form = "[";
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k > 0) points_form += ", ";
        points_form +=
            "(" + std::to_string(points[k].first) + ", " + std::to_string(points[k].second) + ")";
    }
    points_form += "]";
    return platform::debug::Struct("CollisionPoints")
        .raw("points", points_form)
        .field("max_x", max_x)
        .field("max_y", max_y)
        .str();
}

tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::span<const std::uint8_t> bytes) {
    // The size is checked before parsing because the node tree grows with the text.
    if (bytes.size() > kMaxCollideBytes) {
        return tl::unexpected<CollideError>(CollideError::Io{platform::IoError::corrupt(
            "collide.hit: " + std::to_string(bytes.size()) + " bytes, more than the " +
            std::to_string(kMaxCollideBytes) + " bytes a collision-point file may have")});
    }
    if (!platform::utf8::is_valid(bytes)) {
        return tl::unexpected<CollideError>(
            CollideError::Io{platform::IoError::corrupt("stream did not contain valid UTF-8")});
    }
    // The nodes view this text, which views `bytes`, so the name is copied into a std::string
    // before the map keeps it.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto nodes = CollideParser::parse(CollideRule::named_collisions, text);
    if (!nodes) return tl::unexpected<CollideError>(CollideError::Syntax{std::move(nodes.error())});

    CollisionBoxes boxes;
    for (const CollideNode& block : *nodes) {
        // named_collisions makes no node, so the top-level nodes are the named_collision nodes
        // themselves; anything else is skipped.
        if (block.rule != CollideRule::named_collision) continue;
        if (block.children.empty()) return tl::unexpected<CollideError>(CollideError::NoFileName{});
        // A named_collision node's children are the filename node, then the collisions node.
        const std::string_view name = block.children[0].text;
        if (block.children.size() < 2)
            return tl::unexpected<CollideError>(CollideError::NoCollisions{});
        std::vector<std::optional<CollisionPoints>> entries;
        // Each child of collisions is one image, in file order, so the vector index is the image
        // index. An empty node becomes nullopt.
        for (const CollideNode& entry : block.children[1].children) {
            if (entry.rule == CollideRule::empty) {
                entries.emplace_back(std::nullopt);
            } else if (entry.rule == CollideRule::bounding_boxes) {
                auto points = read_points(entry);
                if (!points) return tl::unexpected(std::move(points.error()));
                entries.emplace_back(std::move(*points));
            }
        }
        // A file name that appears in two blocks keeps the entries of the later block.
        boxes.sheets.insert_or_assign(std::string(name), std::move(entries));
    }
    return boxes;
}

// Reinterprets the characters as bytes, so the same size and UTF-8 checks apply.
tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::string_view text) {
    return parse_collide_hit(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

tl::expected<platform::store::Loaded<CollisionBoxes>, BasicCollideLoadError<CollideError>>
// NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
CollisionBoxes::load(platform::store::ResourceKey key, platform::store::Store& store,
                     platform::framework::Context& ctx) {
    // The lambda receives the bytes read by load_collide_file and passes them to the span
    // overload.
    return load_collide_file<CollisionBoxes>(
        key, store, ctx, [](std::vector<std::uint8_t> bytes) { return parse_collide_hit(bytes); });
}

}  // namespace files::collide
