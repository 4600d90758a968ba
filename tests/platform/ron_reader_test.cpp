/*
 * Checks how the RON reader turns text into typed values and when it refuses. The helpers run each
 * text through parse_text<T> for a target type and compare the whole result, so every case tests
 * the full text, including what follows the value. The tests cover integer forms and ranges,
 * strings and escapes, booleans, optionals, lists, comments, maps, error positions, nesting depth,
 * skipping untyped values and the size limit on input text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ron/reader.hpp"

namespace ron = platform::ron;

namespace {

// Accepted texts with their value, or rejected texts (no value).
template <class T>
struct Case {
    std::string text;
    // An empty value means the text must be refused.
    std::optional<T> value;
};

template <class T>
void check_cases(const std::vector<Case<T>>& cases) {
    // Each text is parsed whole with parse_text<T>. Accepted texts are compared by value; for
    // refused texts only the failure is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = ron::parse_text<T>(c.text);
        if (c.value) {
            EXPECT_TRUE(result.has_value()) << c.text << ": " << result.error().message();
            // Stops before dereferencing a result that holds an error.
            if (!result.has_value()) continue;
            EXPECT_EQ(*result, *c.value) << c.text;
        } else {
            EXPECT_FALSE(result.has_value()) << c.text << " should fail";
        }
    }
}

}  // namespace

TEST(RonReader, SignedIntegersInEveryFormAndRange) {
    // Prefixes are lowercase only. Underscores may only come after a digit, never first or
    // straight after the prefix. Leading zeros are allowed, and each bound of the type is checked
    // exactly.
    check_cases<std::int32_t>({
        {"0", 0},
        {"-1", -1},
        {"+5", 5},
        {"0x10", 16},
        {"0xfF", 255},
        {"-0x10", -16},
        {"0o17", 15},
        {"0b101", 5},
        {"1_000_000", 1000000},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"_1", std::nullopt},
        {"0x_10", std::nullopt},
        {"0X10", std::nullopt},
        {"0x", std::nullopt},
        {"0b102", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"\"1\"", std::nullopt},
        {"- 1", std::nullopt},
        {"", std::nullopt},
    });
}

TEST(RonReader, UnsignedIntegersTakeNoSign) {
    // Unsigned types refuse any sign, even -0 and +1. The type's width sets the range, so 65535
    // fits a uint16_t and 65536 does not.
    check_cases<std::uint32_t>({
        {"4294967295", 4294967295u},
        {"0x10", 16u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"-0", std::nullopt},
    });
    check_cases<std::uint16_t>({{"65535", 65535}, {"65536", std::nullopt}});
    check_cases<std::uint64_t>({
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"0xffff_ffff_ffff_ffff", UINT64_MAX},
    });
}

TEST(RonReader, StringsEscapesAndRawStrings) {
    check_cases<std::string>({
        {R"("plain")", "plain"},
        {R"("a\nb\t\\\"\'\/\0")", std::string("a\nb\t\\\"'/\0", 9)},
        {R"("\x41\u{42}\u0043\u{1F600}")", "ABC\xF0\x9F\x98\x80"},
        {"\"two\nlines\"", "two\nlines"},
        {R"(r"a\b")", "a\\b"},
        {R"(r#"say "hi""#)", "say \"hi\""},
        {"\"\xC3\xA9\"", "\xC3\xA9"},
        {R"("open)", std::nullopt},
        {R"("\q")", std::nullopt},
        {R"("\x80")", std::nullopt},
        {R"("\u{D800}")", std::nullopt},
        {R"("\u{110000}")", std::nullopt},
        {R"("\u12")", std::nullopt},
        {R"(r#"open")", std::nullopt},
        {"'c'", std::nullopt},
        {"name", std::nullopt},
    });
}

TEST(RonReader, BooleansAndOptionals) {
    // Keywords are case-sensitive, and an optional must be written as Some(...) or None, never as
    // a bare value.
    check_cases<bool>(
        {{"true", true}, {"false", false}, {"True", std::nullopt}, {"1", std::nullopt}});
    check_cases<std::optional<std::int32_t>>({
        {"Some(3)", std::optional<std::int32_t>(3)},
        {"Some /* c */ ( 3 )", std::optional<std::int32_t>(3)},
        {"None", std::optional<std::int32_t>()},
        {"3", std::nullopt},
        {"Some()", std::nullopt},
        {"Some(3", std::nullopt},
        {"none", std::nullopt},
    });
}

TEST(RonReader, ListsCommentsAndTrailingText) {
    using List = std::vector<std::int32_t>;
    check_cases<List>({
        {"[]", List{}},
        {"[1, 2, 3]", List{1, 2, 3}},
        {"[1, 2,]", List{1, 2}},
        {" // head\n [1, /* a /* nested */ b */ 2 // tail\n ,3] // end", List{1, 2, 3}},
        {"/**/[1]/* after */", List{1}},
        {"[1] /* open", std::nullopt},
        {"/* open [1]", std::nullopt},
        {"[1] [2]", std::nullopt},
        {"[1] x", std::nullopt},
        {"[1,,]", std::nullopt},
        {"[,]", std::nullopt},
        {"[1 2]", std::nullopt},
        {"[1", std::nullopt},
        {"1", std::nullopt},
    });
}

TEST(RonReader, MapsKeepTheLaterOfRepeatedKeys) {
    using Map = std::map<std::string, std::int32_t>;
    // A repeated key replaces the earlier value. String keys must be quoted, and each pair needs a
    // colon and a separating comma.
    check_cases<Map>({
        {"{}", Map{}},
        {R"({"a": 1, "b": 2,})", Map{{"a", 1}, {"b", 2}}},
        {R"({"a": 1, "a": 2})", Map{{"a", 2}}},
        {R"({"a" 1})", std::nullopt},
        {R"({a: 1})", std::nullopt},
        {R"({"a": 1 "b": 2})", std::nullopt},
        {R"({"a": 1)", std::nullopt},
    });
    // Integer keys read with the key type, so a negative key is refused for size_t.
    check_cases<std::map<std::size_t, std::uint16_t>>({
        {"{3: 0x0fff, 3: 7}", std::map<std::size_t, std::uint16_t>{{3, 7}}},
        {"{-3: 1}", std::nullopt},
    });
}

TEST(RonReader, ErrorsSayWhereAndWhat) {
    const auto result = ron::parse_text<std::vector<std::int32_t>>("[\n  1,\n  x]");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().line(), 3u);
    EXPECT_EQ(result.error().column(), 3u);
    EXPECT_EQ(result.error().message(), "3:3: expected an integer (i32)");
    EXPECT_EQ(result.error().debug_form(),
              "Error { message: \"expected an integer (i32)\", line: 3, column: 3 }");

    const auto unclosed = ron::parse_text<std::int32_t>("1 /* a /* b */");
    ASSERT_FALSE(unclosed);
    EXPECT_EQ(unclosed.error().message(), "1:3: unclosed block comment");

    EXPECT_FALSE(ron::parse_text<std::string>("\"\xFF\""));  // not UTF-8
}

TEST(RonReader, DeepNestingFailsInsteadOfExhaustingTheStack) {
    // Typed reading nests only as deep as the type; skipped values are bounded by the limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    ron::Reader reader(deep);
    // 100000 levels of nesting stop at the nesting limit rather than recursing until the stack
    // runs out.
    EXPECT_FALSE(reader.skip_value());
    EXPECT_NE(reader.error().message().find("nesting too deep"), std::string::npos);
}

TEST(RonReader, SkipsAnyWellFormedValue) {
    // Skipping accepts RON forms that the typed reads here never produce: chars, floats, byte
    // strings, named structs and tuples.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"\"text\"", true},
        {"r#\"raw\"#", true},
        {"b\"bytes\"", true},
        {"'c'", true},
        {"'\\n'", true},
        {"-1.5e-3", true},
        {"0x1F", true},
        {"inf", true},
        {"[1, [2, {\"k\": (3, 4)}],]", true},
        {"Point(x: 1, y: Some(2),)", true},
        {"(a: 1, b: [])", true},
        {"Unit", true},
        {"()", true},
        {"Tuple(1, \"two\", None)", true},
        {"[1,,]", false},
        {"'\\xd", false},
        {"'\\u{41", false},
        {"'", false},
        {"'ab'", false},
        {"(a: )", false},
        {"{\"k\" 1}", false},
        {"1.2.3", false},
        {"\"open", false},
        {"@", false},
        {"", false},
    };
    for (const auto& [text, ok] : cases) {
        ron::Reader reader(text);
        // A case passes only if one value is skipped and finish() then accepts the end of the
        // text.
        EXPECT_EQ(reader.skip_value() && reader.finish(), ok) << text;
    }
}

TEST(RonReader, TextsPastTheBudgetFailBeforeTheyAreRead) {
    // Padded by a comment: the longest text reads, one byte more does not.
    const auto text_of = [](std::size_t bytes) {
        std::string t = "[1, 2] //";
        // The text is padded with x inside a line comment, so the content stays [1, 2] at any
        // length from 9 bytes up.
        t.resize(bytes, 'x');
        return t;
    };
    const auto longest = ron::parse_text<std::vector<int>>(text_of(ron::kMaxTextBytes));
    ASSERT_TRUE(longest) << longest.error().message();
    EXPECT_EQ(*longest, (std::vector<int>{1, 2}));
    // One byte over the limit is refused with a message that gives both the size and the limit.
    const auto past = ron::parse_text<std::vector<int>>(text_of(ron::kMaxTextBytes + 1));
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().message(),
              "a text of 4194305 bytes, more than the 4194304 that the reader takes");
}
