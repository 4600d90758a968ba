#pragma once
// The weapon collision points of "collide.hit": for every sprite file with weapon images, the
// striking points of each image.
//
// The file is ASCII text of line-feed-terminated lines, a sequence of blocks:
//   troggsp2.cel        the sprite file name
//   00                  an image without points, or
//   03 / 00 / 010020... a count line (not used), the padding line "00", and one line of
//                       six-digit groups, each a three-digit x and a three-digit y
//   99                  the end of the block
// Reading stops quietly at the first block that does not match; only a first block that
// does not match is an error.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "files/collide_load_error.hpp"
#include "platform/framework/context.hpp"
#include "platform/io_error.hpp"
#include "platform/store/store.hpp"

namespace files::collide {

// The rules of the grammar, in grammar order.
class CollideRule {
public:
    enum Value : std::uint8_t {
        newline,
        filename,
        fileline,
        count,
        countline,
        padding,
        number,
        coordinate,
        coordinates,
        coordinatesline,
        empty,
        emptyline,
        end,
        bounding_boxes,
        collision_entry,
        collisions,
        named_collision,
        named_collisions,
    };
    constexpr CollideRule(Value value) : value_(value) {}  // NOLINT: implicit by design
    constexpr operator Value() const { return value_; }    // NOLINT
    // The rule's name: "filename".
    std::string debug_form() const;

private:
    Value value_;
};

// One match of a node rule: the text it matched (a view into the parsed text) and the nodes
// of the node rules inside it, in text order.
struct CollideNode {
    CollideRule rule;
    std::string_view text;
    std::vector<CollideNode> children;
};

// The start rule did not match: where parsing got furthest and which node rules were
// expected there.
struct CollideSyntaxError {
    std::size_t line = 1;
    std::size_t column = 1;
    std::vector<CollideRule> expected;

    // "expected filename at line 1, column 1"
    std::string message() const;
    // SyntaxError { line: 1, column: 1, expected: [filename] }
    std::string debug_form() const;
    friend bool operator==(const CollideSyntaxError&, const CollideSyntaxError&) = default;
};

// A decimal text that is no u32.
struct IntParseError {
    enum class Kind { Empty, InvalidDigit, PosOverflow };
    Kind kind = Kind::InvalidDigit;

    std::string message() const;
    // ParseIntError { kind: InvalidDigit }
    std::string debug_form() const;
    friend bool operator==(const IntParseError&, const IntParseError&) = default;
};

class CollideParser {
public:
    // The nodes of the start rule's match at the beginning of `text`: the one node of a node
    // rule, or the nodes inside any other rule. Nothing needs to follow the match. The nodes
    // view `text`, which must outlive them.
    static tl::expected<std::vector<CollideNode>, CollideSyntaxError> parse(CollideRule start,
                                                                            std::string_view text);
};

class CollideError {
public:
    struct Io {
        platform::IoError error;
        friend bool operator==(const Io&, const Io&) = default;
    };
    struct Syntax {
        CollideSyntaxError error;
        friend bool operator==(const Syntax&, const Syntax&) = default;
    };
    struct IntParse {
        IntParseError error;
        friend bool operator==(const IntParse&, const IntParse&) = default;
    };
    struct NoFileName {
        friend bool operator==(const NoFileName&, const NoFileName&) = default;
    };
    struct NoCollisions {
        friend bool operator==(const NoCollisions&, const NoCollisions&) = default;
    };
    struct NoBoundingBoxCount {
        friend bool operator==(const NoBoundingBoxCount&, const NoBoundingBoxCount&) = default;
    };
    struct XCoord {
        friend bool operator==(const XCoord&, const XCoord&) = default;
    };
    struct YCoord {
        friend bool operator==(const YCoord&, const YCoord&) = default;
    };
    using Variant = std::variant<Io, Syntax, IntParse, NoFileName, NoCollisions, NoBoundingBoxCount,
                                 XCoord, YCoord>;

    // From any of the variants: CollideError(CollideError::NoFileName{}).
    template <class T>
    requires std::is_constructible_v<Variant, T&&> CollideError(T&& value)
        : value_(std::forward<T>(value)) {}  // NOLINT: implicit by design

    const Variant& value() const { return value_; }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }
    std::string message() const;
    // Io(Error { .. }), Syntax(SyntaxError { .. }), NoFileName, ...
    std::string debug_form() const;
    friend bool operator==(const CollideError&, const CollideError&) = default;

private:
    Variant value_;
};

struct CollisionPoints {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> points;  // (x, y), in file order
    std::uint32_t max_x = 0;
    std::uint32_t max_y = 0;

    friend bool operator==(const CollisionPoints&, const CollisionPoints&) = default;
    std::string debug_form() const;
};

// Sprite file name -> one entry per image of that file; none for an image without points.
struct CollisionBoxes {
    std::map<std::string, std::vector<std::optional<CollisionPoints>>, std::less<>> sheets;

    // The store's loader: reads "/gravelorn/" + the `collide` file of "/dos_files.ron",
    // whatever the key's name.
    static tl::expected<platform::store::Loaded<CollisionBoxes>,
                        BasicCollideLoadError<CollideError>>
    load(platform::store::ResourceKey key, platform::store::Store& store,
         platform::framework::Context& ctx);

    friend bool operator==(const CollisionBoxes&, const CollisionBoxes&) = default;
};

// Reads the whole collision-point file. Invalid UTF-8 is an Io error; a first block that
// does not match the grammar a Syntax error.
tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::span<const std::uint8_t> bytes);
tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::string_view text);

}  // namespace files::collide

namespace files {
using CollideLoadError = BasicCollideLoadError<collide::CollideError>;
}  // namespace files
