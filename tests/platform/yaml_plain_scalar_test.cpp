// The plain-scalar classifier against the core schema's patterns, written here once as a
// regular expression over short strings, and on scalars far too long for any recursion.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/yaml/plain_scalar.hpp"
#include "platform/yaml/yaml.hpp"

namespace yaml = platform::yaml;

TEST(YamlPlainScalar, AgreesWithTheCoreSchemaOnEveryShortString) {
    const std::regex not_text(
        "|~|null|Null|NULL|true|True|TRUE|false|False|FALSE"
        "|[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+"
        "|[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?"
        "|[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN)");
    // Every string of up to 5 characters over the characters that matter, and the words.
    const std::string alphabet = "018x.o+eE-fF";
    std::vector<std::string> strings = {
        "",      "~",     "null", "Null",  "NULL",  "nULL",  "true",  "TRUE",  "tRUE",
        "False", "false", ".inf", "-.Inf", "+.INF", ".nan",  "-.nan", ".NaN",  ".NAN",
        ".nAn",  "0xfF",  "0xg",  "0o8",   "0b1",   "1_000", "1.5e",  "1.5e+", "1e-3"};
    std::vector<std::string> level = {""};
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> next;
        for (const auto& s : level) {
            for (const char c : alphabet) next.push_back(s + c);
        }
        strings.insert(strings.end(), next.begin(), next.end());
        level = std::move(next);
    }
    int wrong = 0;
    for (const auto& s : strings) {
        const bool expected = std::regex_match(s, not_text);
        if (yaml::plain_scalar_is_not_text(s) != expected && ++wrong <= 20) {
            ADD_FAILURE() << "`" << s << "`: expected " << (expected ? "not text" : "text");
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(YamlPlainScalar, LongScalarsAreClassifiedWithoutRecursion) {
    const std::string digits(200000, '1');
    EXPECT_TRUE(yaml::plain_scalar_is_not_text(digits));
    EXPECT_FALSE(yaml::plain_scalar_is_not_text(digits + "x"));
    EXPECT_TRUE(yaml::plain_scalar_is_not_text("-" + digits + "." + digits + "e+" + digits));
    const auto doc = yaml::load("file: " + digits + "x\n");
    ASSERT_TRUE(doc);
    const auto file = doc->child("file");
    ASSERT_TRUE(file);
    EXPECT_EQ(yaml::read_string(*file), digits + "x");
}
