/*
 * Checks how PaletteMap::parse_str reads a palette file: which scalar words count as colour
 * values, and that the file must be a map from names to lists of those values. Each word is tried
 * both inside a flow list and as a block list item, so the two YAML styles must agree. A failure's
 * message carries the line and column of the bad value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/palettes.hpp"

using files::PaletteMap;

TEST(PaletteYaml, ColourWordsArePlainIntegersUpTo65535) {
    const std::vector<std::pair<std::string, std::optional<std::uint16_t>>> words = {
        {"4095", 4095},
        {"0xfff", 4095},
        {"0xFFF", 4095},
        {"0o7777", 4095},
        {"0b111111111111", 4095},
        {"+4095", 4095},
        {"+0x10", 16},
        {"070", 70},
        {"0", 0},
        {"65535", 65535},
        {"\"4095\"", std::nullopt},
        {"'4095'", std::nullopt},
        {"!!int 4095", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {"65536", std::nullopt},
        {"0x10000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"true", std::nullopt},
        {"false", std::nullopt},
        {"null", std::nullopt},
        {"~", std::nullopt},
        {"", std::nullopt},
        {"0X10", std::nullopt},
        {"0x", std::nullopt},
        {"4_095", std::nullopt},
        {"0b102", std::nullopt},
        {"[1]", std::nullopt},
        {"{a: 1}", std::nullopt},
    };
    for (const auto& [word, value] : words) {
        SCOPED_TRACE(word);
        // For the empty word, `default: []` on its own is a valid empty list. It is the block item
        // `- ` with nothing after it that must fail.
        const std::string text = "default: [" + word + "]\nblock:\n  - " + word + "\n";
        const auto palettes = PaletteMap::parse_str(text);
        if (value) {
            EXPECT_TRUE(palettes) << word << ": " << palettes.error().message();
            if (!palettes) continue;
            EXPECT_EQ(palettes->at("default"), std::vector<std::uint16_t>{*value}) << word;
            EXPECT_EQ(palettes->at("block"), std::vector<std::uint16_t>{*value}) << word;
        } else {
            EXPECT_FALSE(palettes) << word << " should fail";
        }
    }
}

TEST(PaletteYaml, TheFileIsAMapOfLists) {
    // red_knight appears twice, and the later list replaces the earlier one, which leaves three
    // names.
    const auto palettes = PaletteMap::parse_str(R"(
default: [0, 0x0f00, 0x00f0]
blue_knight: []
red_knight: [1]
red_knight: [2, 3]
)");
    ASSERT_TRUE(palettes) << palettes.error().message();
    EXPECT_EQ(palettes->size(), 3u);
    EXPECT_EQ(palettes->at("default"), (std::vector<std::uint16_t>{0, 0x0f00, 0x00f0}));
    EXPECT_TRUE(palettes->at("blue_knight").empty());
    EXPECT_EQ(palettes->at("red_knight"), (std::vector<std::uint16_t>{2, 3}));

    for (const std::string text : {"", "[1, 2]", "default: 4095", "default:", "default: {a: 1}",
                                   "[a]: [1]", "default: [1, 2", "\tdefault: [1]"}) {
        EXPECT_FALSE(PaletteMap::parse_str(text)) << text;
    }

    const auto bad = PaletteMap::parse_str("default:\n  - 1\n  - '2'\n");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().line(), 3u);
    EXPECT_EQ(bad.error().column(), 5u);
    EXPECT_EQ(bad.error().message(), "3:5: expected a plain integer from 0 to 65535");

    std::istringstream stream("default: [7]\n");
    EXPECT_EQ(PaletteMap::parse(stream).value().at("default"), std::vector<std::uint16_t>{7});
}
