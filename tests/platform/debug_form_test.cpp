/*
 * Checks the platform::debug text forms. Numbers always carry a fraction or an exponent, and text
 * is quoted with backslash, quote and newline escaped. Named structs list their fields, and tuples
 * wrap their arguments in parentheses. Optionals print as Some or None, vectors in brackets and
 * maps in braces; a struct or tuple with no fields is just its name.
 */
#include "platform/debug_form.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace debug = platform::debug;

TEST(DebugForm, NumbersAlwaysShowAFraction) {
    const std::vector<std::pair<double, std::string>> cases = {
        {800.0, "800.0"}, {0.5, "0.5"},     {-2.0, "-2.0"},
        {0.0, "0.0"},     {0.274, "0.274"}, {1e20, "1e+20"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(debug::number(value), expected) << value;
    // Floats print their shortest form, so 0.1f is "0.1" and not its longer digits as a double.
    EXPECT_EQ(debug::number(2.0f), "2.0");
    EXPECT_EQ(debug::number(0.1f), "0.1");
}

TEST(DebugForm, TextIsQuotedWithEscapes) {
    EXPECT_EQ(debug::quote("plain"), "\"plain\"");
    EXPECT_EQ(debug::quote("a\\b\"c\nd"), "\"a\\\\b\\\"c\\nd\"");
}

TEST(DebugForm, StructsTuplesAndContainers) {
    EXPECT_EQ(debug::Struct("Rect").field("x", 0.0f).field("w", 800.0f).str(),
              "Rect { x: 0.0, w: 800.0 }");
    EXPECT_EQ(debug::Struct("Empty").str(), "Empty");
    EXPECT_EQ(debug::tuple("Ok", std::string("gl")), "Ok(\"gl\")");
    EXPECT_EQ(debug::tuple("None"), "None");
    EXPECT_EQ(debug::tuple("Entity", 3u, -1), "Entity(3, -1)");
    EXPECT_EQ(debug::form(std::optional<int>(4)), "Some(4)");
    EXPECT_EQ(debug::form(std::optional<int>()), "None");
    EXPECT_EQ(debug::form(std::vector<int>{1, 2}), "[1, 2]");
    EXPECT_EQ(debug::form(std::map<std::string, bool>{{"a", true}}), "{\"a\": true}");
}
