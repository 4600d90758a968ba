#pragma once
// The grammar of "collide.hit" (see collide.hpp for the file): its rules, the nodes a parse
// makes, and the syntax error of a text that does not match.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "platform/named_enum.hpp"

namespace files::collide {

// The rules of the grammar, in grammar order; the debug form is the rule's name.
struct CollideRule : platform::NamedEnum<CollideRule> {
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
    static constexpr platform::EnumNames<Value, 18> kNames{
        "CollideRule",
        {"newline", "filename", "fileline", "count", "countline", "padding", "number", "coordinate",
         "coordinates", "coordinatesline", "empty", "emptyline", "end", "bounding_boxes",
         "collision_entry", "collisions", "named_collision", "named_collisions"}};

    constexpr CollideRule(Value v) : value(v) {}        // NOLINT: implicit by design
    constexpr operator Value() const { return value; }  // NOLINT

    Value value;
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

class CollideParser {
public:
    // The nodes of the start rule's match at the beginning of `text`: the one node of a node
    // rule, or the nodes inside any other rule. Nothing needs to follow the match. The nodes
    // view `text`, which must outlive them.
    static tl::expected<std::vector<CollideNode>, CollideSyntaxError> parse(CollideRule start,
                                                                            std::string_view text);
};

}  // namespace files::collide
