/*
 * Wraps yaml-cpp behind Node, whose Impl holds a YAML::Node behind a shared pointer to const, so
 * copies of a Node share one document; NodeAccess, the friend of Node, is the one path that makes
 * Nodes and reaches the inner node. load parses within the size cap and turns yaml-cpp's
 * exceptions into Errors; the readers check the scalar's tag, where "?" marks a plain scalar,
 * before reading the text themselves, and error_at converts yaml-cpp's 0-based marks to 1-based
 * positions.
 */
#include "platform/yaml/yaml.hpp"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <limits>
#include <optional>

#include "platform/debug_form.hpp"
#include "platform/number.hpp"
#include "platform/yaml/plain_scalar.hpp"

namespace platform::yaml {

struct Node::Impl {
    YAML::Node node;
};

struct NodeAccess {
    static const YAML::Node& of(const Node& node) { return node.impl_->node; }
    static Node make(const YAML::Node& node) {
        return Node(std::make_shared<const Node::Impl>(Node::Impl{node}));
    }
};

namespace {
std::size_t one_based(int zero_based) { return zero_based < 0 ? 0 : std::size_t(zero_based) + 1; }
}  // namespace

Node::Node() : impl_(std::make_shared<const Impl>()) {}

bool Node::is_null() const { return impl_->node.IsNull(); }
bool Node::is_scalar() const { return impl_->node.IsScalar(); }
bool Node::is_sequence() const { return impl_->node.IsSequence(); }
bool Node::is_map() const { return impl_->node.IsMap(); }
const std::string& Node::scalar() const { return impl_->node.Scalar(); }

std::optional<Node> Node::child(std::string_view key) const {
    const YAML::Node& map = impl_->node;
    if (!map.IsMap()) return std::nullopt;
    std::optional<YAML::Node> found;
    // The loop does not stop at a match, so of a key written twice the later value wins.
    for (const auto& entry : map) {
        // emplace, not assignment: assigning a YAML::Node rewrites the node it refers to.
        if (entry.first.IsScalar() && entry.first.Scalar() == key) found.emplace(entry.second);
    }
    if (!found) return std::nullopt;
    return NodeAccess::make(*found);
}

std::optional<Node> Node::find(std::initializer_list<std::string_view> keys) const {
    // Copying a Node copies only the shared pointer; with no keys the node itself is returned.
    Node node = *this;
    for (const auto key : keys) {
        auto next = node.child(key);
        if (!next) return std::nullopt;
        node = std::move(*next);
    }
    return node;
}

std::vector<Node> Node::items() const {
    std::vector<Node> out;
    if (!impl_->node.IsSequence()) return out;
    out.reserve(impl_->node.size());
    for (const auto& item : impl_->node) out.push_back(NodeAccess::make(item));
    return out;
}

std::vector<std::pair<Node, Node>> Node::entries() const {
    std::vector<std::pair<Node, Node>> out;
    if (!impl_->node.IsMap()) return out;
    out.reserve(impl_->node.size());
    for (const auto& entry : impl_->node) {
        out.emplace_back(NodeAccess::make(entry.first), NodeAccess::make(entry.second));
    }
    return out;
}

Error error_at(const Node& at, std::string message) {
    const YAML::Mark mark = NodeAccess::of(at).Mark();
    if (mark.is_null()) return Error(std::move(message));
    return Error(std::move(message), one_based(mark.line), one_based(mark.column));
}

tl::expected<Node, Error> load(std::string_view text) {
    // Checked before the text is copied into the std::string that YAML::Load takes.
    if (text.size() > kMaxTextBytes)
        return tl::unexpected(Error::too_long(text.size(), kMaxTextBytes));
    try {
        return NodeAccess::make(YAML::Load(std::string(text)));
    } catch (const YAML::Exception& e) {
        if (e.mark.is_null()) return tl::unexpected(Error(e.msg));
        return tl::unexpected(Error(e.msg, one_based(e.mark.line), one_based(e.mark.column)));
    }
}

std::optional<std::uint64_t> parse_plain_unsigned(std::string_view text, std::uint64_t max) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int base = 10;
    // The size check leaves "0x" alone in base 10, where it fails to parse, and upper-case
    // prefixes are never recognised; e.g. "+0x1F" drops "+" and "0x" and reads 1F in base 16 as
    // 31.
    if (text.size() > 2 && text[0] == '0') {
        if (text[1] == 'x') base = 16;
        if (text[1] == 'o') base = 8;
        if (text[1] == 'b') base = 2;
        if (base != 10) text.remove_prefix(2);
    }
    const auto value = platform::parse_unsigned<std::uint64_t>(text, base);
    if (!value || *value > max) return std::nullopt;
    return *value;
}

tl::expected<std::uint64_t, Error> read_plain_unsigned(const Node& at, std::uint64_t max) {
    const YAML::Node& node = NodeAccess::of(at);
    // "?" is the tag of a plain untagged scalar, so quoted scalars and explicitly tagged ones are
    // refused here.
    if (!node.IsScalar() || node.Tag() != "?") {
        return tl::unexpected(
            error_at(at, fmt::format("expected a plain integer from 0 to {}", max)));
    }
    const auto value = parse_plain_unsigned(node.Scalar(), max);
    if (!value) {
        return tl::unexpected(error_at(
            at, fmt::format("expected an integer from 0 to {}, found `{}`", max, node.Scalar())));
    }
    return *value;
}

std::optional<std::string> read_string(const Node& at) {
    const YAML::Node& node = NodeAccess::of(at);
    if (!node.IsScalar()) return std::nullopt;
    // A quoted scalar (non-specific tag "!") or one tagged !!str is text whatever it reads as.
    if (node.Tag() == "!" || node.Tag() == "tag:yaml.org,2002:str") return node.Scalar();
    if (node.Tag() != "?") return std::nullopt;
    if (plain_scalar_is_not_text(node.Scalar())) return std::nullopt;
    return node.Scalar();
}

}  // namespace platform::yaml
