/*
 * Defines the collide.hit grammar as PEGTL rules and runs it with a control class. For the rules
 * marked as node rules, that class builds a CollideNode tree and records which rules failed
 * furthest into the text. CollideParser::parse picks the start rule from a CollideRule value. run
 * parses from the start of the text; on a match it returns the top-level nodes, and otherwise it
 * turns the furthest failure offset into a line, a column and a list of expected rules. The rule
 * structs, the CollideRule enum and the info table must stay in step, because each rule's id is
 * looked up by the same name.
 */
#include "files/collide_grammar.hpp"

#include <algorithm>
#include <tao/pegtl.hpp>

#include "platform/debug_form.hpp"
#include "platform/text_error.hpp"

namespace files::collide {

namespace pg = tao::pegtl;

namespace grammar {

// File names accept only ASCII letters and digits on each side of the one dot.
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
// Ordered choice: a "00" line is taken as emptyline before bounding_boxes is tried.
struct collision_entry : pg::sor<emptyline, bounding_boxes> {};
struct collisions : pg::plus<collision_entry> {};
struct named_collision : pg::seq<fileline, collisions, end> {};
// plus stops at the first block that does not match, so only a failing first block makes the whole
// parse fail.
struct named_collisions : pg::plus<named_collision> {};

// Which grammar rules are CollideRules, and which of those make nodes.
template <class Rule>
struct info {
    // Rules without a specialization, such as the PEGTL building blocks, make no nodes and never
    // appear in expected lists.
    static constexpr bool node = false;
};
// Each specialization ties a grammar struct to the CollideRule of the same name and says whether
// that rule makes a node.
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
    // Start of the parsed text; every position kept is an offset from it.
    const char* text = nullptr;

    struct Open {
        CollideRule rule;
        const char* begin;
        std::vector<CollideNode> children;
        std::size_t attempts_index;   // failures kept when this rule started
        std::size_t attempts_before;  // of those, at this rule's start
    };
    // Stack of the node rules being tried, innermost last. A finished match goes into its parent's
    // children, or into done at the top level.
    std::vector<Open> open;
    std::vector<CollideNode> done;

    // The furthest offset at which a node rule has failed; attempts holds the rules that failed
    // there.
    std::size_t attempt_pos = 0;
    std::vector<CollideRule> attempts;

    // The number of failures recorded at pos: all of them if pos is the furthest point, none
    // otherwise.
    std::size_t attempts_at(std::size_t pos) const {
        return pos == attempt_pos ? attempts.size() : 0;
    }

    void start(CollideRule rule, const char* at) {
        const std::size_t pos = static_cast<std::size_t>(at - text);
        // attempts_index and attempts_before both get the count of failures already recorded at
        // this start position.
        open.push_back({rule, at, {}, pos == attempt_pos ? attempts.size() : 0, attempts_at(pos)});
    }

    void success(const char* at) {
        Open o = std::move(open.back());
        open.pop_back();
        // The node's text spans from the rule's start to the current input position.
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
        // Otherwise the children's failures at this position are dropped, so this rule replaces
        // them.
        if (pos == attempt_pos && o.attempts_index < attempts.size()) {
            attempts.erase(attempts.begin() + static_cast<std::ptrdiff_t>(o.attempts_index),
                           attempts.end());
        }
        // A failure further on than any before it clears the older list.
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
    // pg::nothing attaches no actions; all node building happens in Control's start, success and
    // failure hooks. No end-of-input check follows, so trailing text is allowed.
    if (pg::parse<Rule, pg::nothing, Control>(in, st)) return std::move(st.done);

    CollideSyntaxError error;
    // Converts the furthest failure offset into the line and column reported.
    const auto at = platform::TextError::at_offset(text, st.attempt_pos, {});
    error.line = at.line();
    error.column = at.column();
    // Drops repeated rules and keeps them in first-seen order.
    for (CollideRule rule : st.attempts) {
        if (std::find(error.expected.begin(), error.expected.end(), rule) == error.expected.end()) {
            error.expected.push_back(rule);
        }
    }
    return tl::unexpected(std::move(error));
}

}  // namespace

std::string CollideSyntaxError::message() const {
    std::string rules;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Joins the rules as "a, b or c"; an empty list prints as "nothing".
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
    // Reached only for a value outside the enum; it falls back to the whole-file rule.
    return run<named_collisions>(text);
}

}  // namespace files::collide
