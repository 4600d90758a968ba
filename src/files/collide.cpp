#include "files/collide.hpp"

#include <algorithm>
#include <charconv>
#include <tao/pegtl.hpp>

#include "files/dos_loader.hpp"
#include "platform/debug_form.hpp"

namespace files::collide {

namespace pg = tao::pegtl;

namespace grammar {

struct alnum : pg::ranges<'0', '9', 'a', 'z', 'A', 'Z'> {};
struct digit : pg::range<'0', '9'> {};

struct newline : pg::one<'\n'> {};
struct filename : pg::seq<pg::plus<alnum>, pg::one<'.'>, pg::plus<alnum>> {};
struct fileline : pg::seq<filename, newline> {};
struct count : pg::seq<digit, digit> {};
struct countline : pg::seq<count, newline> {};
struct padding : pg::seq<pg::string<'0', '0'>, newline> {};
struct number : pg::seq<digit, digit, digit> {};
struct coordinate : pg::seq<number, number> {};
struct coordinates : pg::plus<coordinate> {};
struct coordinatesline : pg::seq<coordinates, newline> {};
struct empty : pg::string<'0', '0'> {};
struct emptyline : pg::seq<empty, newline> {};
struct end : pg::seq<pg::string<'9', '9'>, newline> {};
struct bounding_boxes : pg::seq<countline, padding, coordinatesline> {};
struct collision_entry : pg::sor<emptyline, bounding_boxes> {};
struct collisions : pg::plus<collision_entry> {};
struct named_collision : pg::seq<fileline, collisions, end> {};
struct named_collisions : pg::plus<named_collision> {};

// Which grammar rules are CollideRules, and which of those make nodes.
template <class Rule>
struct info {
    static constexpr bool node = false;
};
#define HM_RULE(name, is_node)                                      \
    template <>                                                     \
    struct info<name> {                                             \
        static constexpr bool node = is_node;                       \
        static constexpr CollideRule::Value id = CollideRule::name; \
    };
HM_RULE(newline, false)
HM_RULE(filename, true)
HM_RULE(fileline, false)
HM_RULE(count, true)
HM_RULE(countline, false)
HM_RULE(padding, false)
HM_RULE(number, true)
HM_RULE(coordinate, true)
HM_RULE(coordinates, false)
HM_RULE(coordinatesline, false)
HM_RULE(empty, true)
HM_RULE(emptyline, false)
HM_RULE(end, false)
HM_RULE(bounding_boxes, true)
HM_RULE(collision_entry, false)
HM_RULE(collisions, true)
HM_RULE(named_collision, true)
HM_RULE(named_collisions, false)
#undef HM_RULE

}  // namespace grammar

namespace {

// Builds the nodes of the node rules while parsing, and keeps the furthest position at
// which node rules failed, with the rules that failed there. A failing rule whose children
// added exactly one failure at its own start leaves that child as the expectation (it is
// the more precise one); otherwise it replaces its children's failures by itself.
struct ParseState {
    const char* text = nullptr;

    struct Open {
        CollideRule rule;
        const char* begin;
        std::vector<CollideNode> children;
        std::size_t attempts_index;   // failures kept when this rule started
        std::size_t attempts_before;  // of those, at this rule's start
    };
    std::vector<Open> open;
    std::vector<CollideNode> done;

    std::size_t attempt_pos = 0;
    std::vector<CollideRule> attempts;

    std::size_t attempts_at(std::size_t pos) const {
        return pos == attempt_pos ? attempts.size() : 0;
    }

    void start(CollideRule rule, const char* at) {
        const std::size_t pos = static_cast<std::size_t>(at - text);
        open.push_back({rule, at, {}, pos == attempt_pos ? attempts.size() : 0, attempts_at(pos)});
    }

    void success(const char* at) {
        Open o = std::move(open.back());
        open.pop_back();
        CollideNode node{o.rule, std::string_view(o.begin, static_cast<std::size_t>(at - o.begin)),
                         std::move(o.children)};
        (open.empty() ? done : open.back().children).push_back(std::move(node));
    }

    void failure() {
        const Open o = std::move(open.back());
        open.pop_back();
        const std::size_t pos = static_cast<std::size_t>(o.begin - text);
        const std::size_t now = attempts_at(pos);
        if (now > o.attempts_before && now - o.attempts_before == 1) return;
        if (pos == attempt_pos && o.attempts_index < attempts.size()) {
            attempts.erase(attempts.begin() + static_cast<std::ptrdiff_t>(o.attempts_index),
                           attempts.end());
        }
        if (pos > attempt_pos) {
            attempts.clear();
            attempt_pos = pos;
        }
        if (pos == attempt_pos) attempts.push_back(o.rule);
    }
};

template <class Rule>
struct Control : pg::normal<Rule> {
    template <class Input>
    static void start(const Input& in, ParseState& st) {
        if constexpr (grammar::info<Rule>::node) st.start(grammar::info<Rule>::id, in.current());
    }
    template <class Input>
    static void success(const Input& in, ParseState& st) {
        if constexpr (grammar::info<Rule>::node) st.success(in.current());
    }
    template <class Input>
    static void failure(const Input&, ParseState& st) {
        if constexpr (grammar::info<Rule>::node) st.failure();
    }
};

template <class Rule>
tl::expected<std::vector<CollideNode>, CollideSyntaxError> run(std::string_view text) {
    ParseState st;
    st.text = text.data();
    pg::memory_input<pg::tracking_mode::lazy> in(text.data(), text.data() + text.size(),
                                                 "collide.hit");
    if (pg::parse<Rule, pg::nothing, Control>(in, st)) return std::move(st.done);

    CollideSyntaxError error;
    const std::string_view before = text.substr(0, std::min(st.attempt_pos, text.size()));
    error.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t line_start =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    // Columns count characters: every byte but UTF-8 continuation bytes.
    error.column = 1 + static_cast<std::size_t>(std::count_if(
                           before.begin() + static_cast<std::ptrdiff_t>(line_start), before.end(),
                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    for (CollideRule rule : st.attempts) {
        if (std::find(error.expected.begin(), error.expected.end(), rule) == error.expected.end()) {
            error.expected.push_back(rule);
        }
    }
    return tl::unexpected(std::move(error));
}

bool valid_utf8(std::span<const std::uint8_t> s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::uint8_t c = s[i];
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

tl::expected<std::uint32_t, IntParseError> parse_u32(std::string_view text) {
    if (text.empty()) return tl::unexpected(IntParseError{IntParseError::Kind::Empty});
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return tl::unexpected(IntParseError{IntParseError::Kind::PosOverflow});
    }
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return tl::unexpected(IntParseError{IntParseError::Kind::InvalidDigit});
    }
    return value;
}

tl::expected<CollisionPoints, CollideError> read_points(const CollideNode& node) {
    if (node.children.empty())
        return tl::unexpected<CollideError>(CollideError::NoBoundingBoxCount{});
    CollisionPoints points;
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
        points.max_x = std::max(points.max_x, *x);
        points.max_y = std::max(points.max_y, *y);
    }
    return points;
}

}  // namespace

std::string CollideRule::debug_form() const {
    static constexpr std::string_view kNames[] = {
        "newline",
        "filename",
        "fileline",
        "count",
        "countline",
        "padding",
        "number",
        "coordinate",
        "coordinates",
        "coordinatesline",
        "empty",
        "emptyline",
        "end",
        "bounding_boxes",
        "collision_entry",
        "collisions",
        "named_collision",
        "named_collisions",
    };
    return std::string(kNames[value_]);
}

std::string CollideSyntaxError::message() const {
    std::string rules;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (k > 0) rules += k + 1 == expected.size() ? " or " : ", ";
        rules += expected[k].debug_form();
    }
    if (rules.empty()) rules = "nothing";
    return "expected " + rules + " at line " + std::to_string(line) + ", column " +
           std::to_string(column);
}

std::string CollideSyntaxError::debug_form() const {
    return platform::debug::Struct("SyntaxError")
        .field("line", line)
        .field("column", column)
        .field("expected", expected)
        .str();
}

std::string IntParseError::message() const {
    switch (kind) {
        case Kind::Empty:
            return "cannot parse integer from empty string";
        case Kind::PosOverflow:
            return "number too large to fit in target type";
        case Kind::InvalidDigit:
            break;
    }
    return "invalid digit found in string";
}

std::string IntParseError::debug_form() const {
    const char* name = kind == Kind::Empty         ? "Empty"
                       : kind == Kind::PosOverflow ? "PosOverflow"
                                                   : "InvalidDigit";
    return platform::debug::Struct("ParseIntError").raw("kind", name).str();
}

std::string CollideError::message() const {
    struct Visitor {
        std::string operator()(const Io& e) const { return e.error.message(); }
        std::string operator()(const Syntax& e) const { return e.error.message(); }
        std::string operator()(const IntParse& e) const { return e.error.message(); }
        std::string operator()(NoFileName) const { return "No filename found parsing collide.hit"; }
        std::string operator()(NoCollisions) const {
            return "No collisions found parsing collide.hit";
        }
        std::string operator()(NoBoundingBoxCount) const {
            return "Missing bounding box count parsing collide.hit";
        }
        std::string operator()(XCoord) const { return "Couldn't parse x coord"; }
        std::string operator()(YCoord) const { return "Couldn't parse y coord"; }
    };
    return std::visit(Visitor{}, value_);
}

std::string CollideError::debug_form() const {
    namespace debug = platform::debug;
    struct Visitor {
        std::string operator()(const Io& e) const {
            return debug::wrap("Io", e.error.debug_form());
        }
        std::string operator()(const Syntax& e) const {
            return debug::wrap("Syntax", e.error.debug_form());
        }
        std::string operator()(const IntParse& e) const {
            return debug::wrap("IntParse", e.error.debug_form());
        }
        std::string operator()(NoFileName) const { return "NoFileName"; }
        std::string operator()(NoCollisions) const { return "NoCollisions"; }
        std::string operator()(NoBoundingBoxCount) const { return "NoBoundingBoxCount"; }
        std::string operator()(XCoord) const { return "XCoord"; }
        std::string operator()(YCoord) const { return "YCoord"; }
    };
    return std::visit(Visitor{}, value_);
}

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

tl::expected<std::vector<CollideNode>, CollideSyntaxError> CollideParser::parse(
    CollideRule start, std::string_view text) {
    using namespace grammar;
    switch (start) {
        case CollideRule::newline:
            return run<newline>(text);
        case CollideRule::filename:
            return run<filename>(text);
        case CollideRule::fileline:
            return run<fileline>(text);
        case CollideRule::count:
            return run<count>(text);
        case CollideRule::countline:
            return run<countline>(text);
        case CollideRule::padding:
            return run<padding>(text);
        case CollideRule::number:
            return run<number>(text);
        case CollideRule::coordinate:
            return run<coordinate>(text);
        case CollideRule::coordinates:
            return run<coordinates>(text);
        case CollideRule::coordinatesline:
            return run<coordinatesline>(text);
        case CollideRule::empty:
            return run<empty>(text);
        case CollideRule::emptyline:
            return run<emptyline>(text);
        case CollideRule::end:
            return run<end>(text);
        case CollideRule::bounding_boxes:
            return run<bounding_boxes>(text);
        case CollideRule::collision_entry:
            return run<collision_entry>(text);
        case CollideRule::collisions:
            return run<collisions>(text);
        case CollideRule::named_collision:
            return run<named_collision>(text);
        case CollideRule::named_collisions:
            return run<named_collisions>(text);
    }
    return run<named_collisions>(text);
}

tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::span<const std::uint8_t> bytes) {
    if (!valid_utf8(bytes)) {
        return tl::unexpected<CollideError>(
            CollideError::Io{platform::IoError::corrupt("stream did not contain valid UTF-8")});
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto nodes = CollideParser::parse(CollideRule::named_collisions, text);
    if (!nodes) return tl::unexpected<CollideError>(CollideError::Syntax{std::move(nodes.error())});

    CollisionBoxes boxes;
    for (const CollideNode& block : *nodes) {
        if (block.rule != CollideRule::named_collision) continue;
        if (block.children.empty()) return tl::unexpected<CollideError>(CollideError::NoFileName{});
        const std::string_view name = block.children[0].text;
        if (block.children.size() < 2)
            return tl::unexpected<CollideError>(CollideError::NoCollisions{});
        std::vector<std::optional<CollisionPoints>> entries;
        for (const CollideNode& entry : block.children[1].children) {
            if (entry.rule == CollideRule::empty) {
                entries.emplace_back(std::nullopt);
            } else if (entry.rule == CollideRule::bounding_boxes) {
                auto points = read_points(entry);
                if (!points) return tl::unexpected(std::move(points.error()));
                entries.emplace_back(std::move(*points));
            }
        }
        boxes.sheets.insert_or_assign(std::string(name), std::move(entries));
    }
    return boxes;
}

tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::string_view text) {
    return parse_collide_hit(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

tl::expected<platform::store::Loaded<CollisionBoxes>, BasicCollideLoadError<CollideError>>
CollisionBoxes::load(platform::store::ResourceKey key, platform::store::Store& store,
                     platform::framework::Context& ctx) {
    return load_collide_file<CollisionBoxes>(
        key, store, ctx, [](std::vector<std::uint8_t> bytes) { return parse_collide_hit(bytes); });
}

}  // namespace files::collide
