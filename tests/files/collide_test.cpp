/*
 * Tests the collide.hit reader. A block is a sprite-sheet file name, then one entry per line,
 * where "00" marks an empty entry and any other count line is followed by a line of six-digit
 * coordinates, and "99" ends the block. The tests cover single blocks, round trips through the DOS
 * writer, where reading stops, which failures are errors, the size bound, the grammar's start
 * rules and nodes, and the text forms of the errors. Reading stops quietly at the first block that
 * does not match. Only a failing first block, or an I/O problem, is an error.
 */
#include "files/collide.hpp"

#include <gtest/gtest.h>

#include "dosfmt/collide.hpp"

using namespace files::collide;

namespace {

// Builds the expected point list with its maxima given explicitly. Each test spells out max_x and
// max_y so the reader's computation of them is checked.
CollisionPoints points(std::vector<std::pair<std::uint32_t, std::uint32_t>> pts,
                       std::uint32_t max_x, std::uint32_t max_y) {
    return {std::move(pts), max_x, max_y};
}

// A block for one sheet with two entries: an empty one ("00"), and one with a count line "03"
// followed by the points (10,20) and (30,5).
const std::string kBlock = "troggsp2.cel\n00\n03\n00\n010020030005\n99\n";

}  // namespace

TEST(Collide, ReadsABlock) {
    auto boxes = parse_collide_hit(kBlock);
    ASSERT_TRUE(boxes.has_value()) << boxes.error().message();
    ASSERT_EQ(boxes->sheets.size(), 1u);
    const auto& entries = boxes->sheets.at("troggsp2.cel");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].has_value());
    // The maxima come from the points: max_x = max(10, 30) = 30 and max_y = max(20, 5) = 20.
    EXPECT_EQ(entries[1], points({{10, 20}, {30, 5}}, 30, 20));  // the count 03 plays no part
}

// Text from the DOS writer must read back as the same sheets and entries, with empty entries kept
// in their positions.
TEST(Collide, ReadsWhatWasWritten) {
    const std::vector<dosfmt::CollideBlock> blocks = {
        {"knight.cel",
         {std::nullopt, {{{0, 0}}}, {{{999, 7}, {7, 999}, {123, 456}}}, std::nullopt}},
        {"DAGGER2.CEL", {{{{5, 6}}}}},
        {"a.b", {std::nullopt}},
    };
    auto boxes = parse_collide_hit(dosfmt::write_collide_hit(blocks));
    ASSERT_TRUE(boxes.has_value()) << boxes.error().message();
    CollisionBoxes expected;
    // Maxima are taken per axis, not from one point: (999,7), (7,999) and (123,456) give 999 and
    // 999. A single point (0,0) gives maxima of 0.
    expected.sheets["knight.cel"] = {std::nullopt, points({{0, 0}}, 0, 0),
                                     points({{999, 7}, {7, 999}, {123, 456}}, 999, 999),
                                     std::nullopt};
    expected.sheets["DAGGER2.CEL"] = {points({{5, 6}}, 5, 6)};
    expected.sheets["a.b"] = {std::nullopt};
    EXPECT_EQ(*boxes, expected);
}

// Each case must parse without error. The listed names are the blocks kept before the first one
// that fails, in key order rather than file order.
TEST(Collide, WhichBlocksAreRead) {
    const std::string second = "b.cel\n01\n00\n007001\n99\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;  // the names read, when there is no error
    };
    const std::vector<Case> cases = {
        {"a line that matches nothing after two blocks",
         kBlock + second + "garbage\n",
         {"b.cel", "troggsp2.cel"}},
        {"a last block without its final line feed", kBlock + "b.cel\n00\n99", {"troggsp2.cel"}},
        {"a count 00 reads as an empty entry, failing the block",
         kBlock + "b.cel\n00\n00\n001002\n99\n",
         {"troggsp2.cel"}},
        {"a file line with two dots", kBlock + "b.c.d\n00\n99\n", {"troggsp2.cel"}},
        {"a file line with an underscore", kBlock + "b_c.d\n00\n99\n", {"troggsp2.cel"}},
        {"a file line with a space", kBlock + "b c.d\n00\n99\n", {"troggsp2.cel"}},
        {"blank line between blocks", kBlock + "\n" + second, {"troggsp2.cel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto boxes = parse_collide_hit(c.text);
        EXPECT_TRUE(boxes.has_value()) << c.name << ": " << boxes.error().message();
        if (!boxes.has_value()) continue;
        std::vector<std::string> names;
        for (const auto& [name, entries] : boxes->sheets) names.push_back(name);
        EXPECT_EQ(names, c.names) << c.name;
    }
    // Coordinates are two three-digit fields, so "007001" reads as (7,1).
    auto both = parse_collide_hit(kBlock + second).value();
    EXPECT_EQ(both.sheets.at("b.cel")[0], points({{7, 1}}, 7, 1));  // leading zeros
}

// A later block with the same file name replaces the earlier entries rather than adding to them.
TEST(Collide, TheLastBlockOfANameWins) {
    auto boxes = parse_collide_hit(kBlock + "troggsp2.cel\n01\n00\n001002\n99\n");
    ASSERT_TRUE(boxes.has_value());
    EXPECT_EQ(boxes->sheets.at("troggsp2.cel"),
              (std::vector<std::optional<CollisionPoints>>{points({{1, 2}}, 1, 2)}));
}

// Failures in the first block are errors. The debug form gives the line and column where that
// block's rule began to fail, and the rules that were expected there.
TEST(Collide, FirstBlockFailures) {
    struct Case {
        const char* name;
        std::string text;
        std::string debug_form;
    };
    const std::vector<Case> cases = {
        {"empty text", "", "Syntax(SyntaxError { line: 1, column: 1, expected: [filename] })"},
        {"garbage first", "garbage\n" + kBlock,
         "Syntax(SyntaxError { line: 1, column: 1, expected: [filename] })"},
        // The file name matches; the line feed that must follow makes no node, so the block
        // is what was expected.
        {"carriage returns", "troggsp2.cel\r\n00\r\n99\r\n",
         "Syntax(SyntaxError { line: 1, column: 1, expected: [named_collision] })"},
        {"only block without its final line feed", "a.cel\n00\n99",
         "Syntax(SyntaxError { line: 3, column: 1, expected: [empty, bounding_boxes] })"},
        {"no end line", "a.cel\n00\n",
         "Syntax(SyntaxError { line: 3, column: 1, expected: [empty, count] })"},
        {"no entry", "a.cel\n99\n",
         "Syntax(SyntaxError { line: 2, column: 1, expected: [collisions] })"},
        {"coordinates cut short", "a.cel\n01\n00\n00100\n99\n",
         "Syntax(SyntaxError { line: 4, column: 4, expected: [number] })"},
        {"invalid UTF-8", std::string("a.cel\n\xC3\x28\n"),
         "Io(Error { kind: InvalidData, message: \"stream did not contain valid UTF-8\" })"},
    };
    // The error form is checked only when parsing failed, so a wrong success is reported once and
    // not again as a bad access.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto boxes = parse_collide_hit(c.text);
        EXPECT_FALSE(boxes.has_value()) << c.name;
        if (boxes.has_value()) continue;
        EXPECT_EQ(boxes.error().debug_form(), c.debug_form) << c.name;
    }
    // The message joins the expected rules with "or" and gives the position as "line L, column C".
    EXPECT_EQ(parse_collide_hit("").error().message(), "expected filename at line 1, column 1");
    EXPECT_EQ(parse_collide_hit("a.cel\n00\n").error().message(),
              "expected empty or count at line 3, column 1");
}

// The text is bounded before the parser sees it; what follows the last block that matches
// still plays no part, up to the bound.
TEST(Collide, ATextPastTheBoundIsRefusedUnparsed) {
    // Padding after the last block is allowed up to kMaxCollideBytes. One byte past the bound is
    // refused as an I/O error that states the size and the bound, before any parsing.
    std::string text = kBlock;
    text.append(kMaxCollideBytes - text.size(), 'x');
    const auto at_bound = parse_collide_hit(text);
    ASSERT_TRUE(at_bound.has_value()) << at_bound.error().message();
    EXPECT_EQ(at_bound->sheets.at("troggsp2.cel").size(), 2u);

    text += 'x';
    const auto past = parse_collide_hit(text);
    ASSERT_FALSE(past.has_value());
    EXPECT_EQ(past.error().debug_form(),
              "Io(Error { kind: InvalidData, message: \"collide.hit: 1048577 bytes, more than the "
              "1048576 bytes a collision-point file may have\" })");
}

TEST(Collide, ParserStartRulesAndNodes) {
    // A parse may start at any rule and needs to match only a prefix, so "rest" is left unread.
    // Each node carries its rule, the text it matched and its child nodes.
    auto coordinate = CollideParser::parse(CollideRule::coordinate, "010020rest");
    ASSERT_TRUE(coordinate.has_value());
    ASSERT_EQ(coordinate->size(), 1u);
    EXPECT_EQ((*coordinate)[0].rule, CollideRule::coordinate);
    EXPECT_EQ((*coordinate)[0].text, "010020");
    ASSERT_EQ((*coordinate)[0].children.size(), 2u);
    EXPECT_EQ((*coordinate)[0].children[1].rule, CollideRule::number);
    EXPECT_EQ((*coordinate)[0].children[1].text, "020");

    // A rule that makes no node passes its children up.
    auto line = CollideParser::parse(CollideRule::coordinatesline, "001002003004\n");
    // The coordinatesline rule makes no node of its own, so its two coordinate nodes come back at
    // the top level. A newline makes no node at all.
    ASSERT_TRUE(line.has_value());
    ASSERT_EQ(line->size(), 2u);
    EXPECT_EQ((*line)[1].text, "003004");
    EXPECT_TRUE(CollideParser::parse(CollideRule::newline, "\n")->empty());

    auto bad = CollideParser::parse(CollideRule::number, "01x");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error(), (CollideSyntaxError{1, 1, {CollideRule::number}}));
}

// Checks the message and debug form of each CollideError variant, of a rule name and of a point
// list.
TEST(Collide, ErrorMessagesAndDebugForms) {
    struct Case {
        CollideError error;
        std::string message;
        std::string debug_form;
    };
    const std::vector<Case> cases = {
        {CollideError::IntParse{{IntParseError::Kind::InvalidDigit}},
         "invalid digit found in string", "IntParse(ParseIntError { kind: InvalidDigit })"},
        {CollideError::NoFileName{}, "No filename found parsing collide.hit", "NoFileName"},
        {CollideError::NoCollisions{}, "No collisions found parsing collide.hit", "NoCollisions"},
        {CollideError::NoBoundingBoxCount{}, "Missing bounding box count parsing collide.hit",
         "NoBoundingBoxCount"},
        {CollideError::XCoord{}, "Couldn't parse x coord", "XCoord"},
        {CollideError::YCoord{}, "Couldn't parse y coord", "YCoord"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(c.error.debug_form(), c.debug_form);
    }
    EXPECT_EQ(CollideRule(CollideRule::named_collisions).debug_form(), "named_collisions");
    EXPECT_EQ(CollideRule(CollideRule::newline).debug_form(), "newline");
    EXPECT_EQ(points({{1, 2}}, 1, 2).debug_form(),
              "CollisionPoints { points: [(1, 2)], max_x: 1, max_y: 2 }");
}
