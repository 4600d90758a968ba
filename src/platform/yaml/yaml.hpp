#pragma once
// The YAML reader: documents through yaml-cpp, which no user of this header sees, with its
// failures as values, and our own reading of scalars (yaml-cpp's conversions accept quoted
// numbers and read "070" as octal).
//
//   auto doc = yaml::load("objects:\n  menu.cel: {file: MENU.CEL}\n");
//   auto file = doc->find({"objects", "menu.cel", "file"});   // a Node, or nullopt
//   yaml::read_string(*file) == "MENU.CEL"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "platform/yaml/error.hpp"

namespace platform::yaml {

struct NodeAccess;

// A node of a parsed document: null, a scalar, a sequence or a mapping. Copies share the
// document, which lives while any of its nodes does.
class Node {
public:
    Node();  // a null node

    bool is_null() const;
    bool is_scalar() const;
    bool is_sequence() const;
    bool is_map() const;
    // The text of a scalar; empty for any other node.
    const std::string& scalar() const;

    // The value under `key` in a mapping (of a key written twice, the later one); nullopt
    // when the node is no mapping or lacks the key.
    std::optional<Node> child(std::string_view key) const;
    // The node under the keys, one mapping level per key; nullopt when a level is not a
    // mapping or lacks the key.
    std::optional<Node> find(std::initializer_list<std::string_view> keys) const;
    // The items of a sequence, in order; none for any other node.
    std::vector<Node> items() const;
    // The entries (key, value) of a mapping, in order; none for any other node.
    std::vector<std::pair<Node, Node>> entries() const;

private:
    friend struct NodeAccess;
    struct Impl;
    explicit Node(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

// The error `message` placed at the node (no position when the node has none).
Error error_at(const Node& node, std::string message);

// The longest text loaded. A document takes some 550 bytes per node, 300 times the text of a
// list of short numbers: 72 MiB from 256 KiB, where the metadata files are a few kilobytes.
inline constexpr std::size_t kMaxTextBytes = std::size_t{256} << 10;

// The first document of the text; an empty text is a null document. A text longer than
// kMaxTextBytes is an error, before anything is parsed.
tl::expected<Node, Error> load(std::string_view text);

// An unsigned integer written as a plain (unquoted, untagged) scalar: decimal, or behind the
// lower-case prefixes "0x", "0o", "0b", each optionally preceded by "+"; at most `max`.
// Quoted scalars, signs "-", fractions, booleans, null and anything else are errors.
tl::expected<std::uint64_t, Error> read_plain_unsigned(const Node& node, std::uint64_t max);

// The same on the text of a plain scalar; nullopt when it is no such number or exceeds `max`.
std::optional<std::uint64_t> parse_plain_unsigned(std::string_view text, std::uint64_t max);

// The text of a scalar that is a string: a quoted scalar, or a plain one that is neither null,
// a boolean, an integer nor a floating-point number. nullopt for anything else.
std::optional<std::string> read_string(const Node& node);

}  // namespace platform::yaml
