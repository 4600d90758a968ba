/*
 * Tests the YAML loader: which scalars `read_string` accepts as strings, the position and text of
 * syntax errors, and the size limit applied before parsing.
 */
#include "platform/yaml/yaml.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace yaml = platform::yaml;

// A value reads as a string only when it is quoted, tagged `!!str`, or plain and not null, bool or
// number under the core schema; "-0x1F" stays text because a hex number takes no sign, and the
// empty value and flow collections give nullopt.
TEST(Yaml, StringsAreQuotedScalarsOrPlainScalarsOfNoOtherType) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"MENU.CEL", "MENU.CEL"}, {"'123'", "123"},
        {"\"true\"", "true"},     {"\"\"", ""},
        {"a b", "a b"},           {"0b101", "0b101"},
        {"yes", "yes"},           {"123", std::nullopt},
        {"-0x1F", "-0x1F"},       {"0x1F", std::nullopt},
        {"0o17", std::nullopt},   {"1.5", std::nullopt},
        {"1e3", std::nullopt},    {".inf", std::nullopt},
        {".nan", std::nullopt},   {"true", std::nullopt},
        {"False", std::nullopt},  {"null", std::nullopt},
        {"~", std::nullopt},      {"", std::nullopt},
        {"[a]", std::nullopt},    {"{a: b}", std::nullopt},
        {"!!str 12", "12"},       {"!!int 12", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Each case is the value of the single key "file", so `child("file")` is present whenever
        // the load succeeds.
        const auto doc = yaml::load("file: " + text + "\n");
        EXPECT_TRUE(doc) << text;
        if (!doc) continue;
        EXPECT_EQ(yaml::read_string(doc->child("file").value()), expected) << text;
    }
}

TEST(Yaml, SyntaxErrorsCarryTheirPosition) {
    // The flow sequence is never closed before the next key, so the parse fails with a line
    // greater than zero.
    const auto doc = yaml::load("a: [1, 2\nb: c\n");
    ASSERT_FALSE(doc);
    EXPECT_GT(doc.error().line(), 0u);
    EXPECT_NE(doc.error().message().find(':'), std::string::npos);
    // Empty text still loads as a document.
    EXPECT_TRUE(yaml::load("").has_value());
}

TEST(Yaml, TextsPastTheBudgetFailBeforeTheyAreParsed) {
    // Builds a text of exactly `bytes` bytes: a valid mapping followed by a comment padded with
    // 'x'.
    const auto text_of = [](std::size_t bytes) {
        std::string t = "a: 1\n#";
        t.resize(bytes, 'x');
        return t;
    };
    const auto longest = yaml::load(text_of(yaml::kMaxTextBytes));
    ASSERT_TRUE(longest) << longest.error().message();
    EXPECT_EQ(longest->child("a")->scalar(), "1");
    // One byte over `kMaxTextBytes` (262144) fails, and the message gives both the size and the
    // limit.
    const auto past = yaml::load(text_of(yaml::kMaxTextBytes + 1));
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().message(),
              "a text of 262145 bytes, more than the 262144 that the reader takes");
}
