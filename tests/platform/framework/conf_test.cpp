/*
 * Checks parse_conf, which turns the text of a settings file into a Conf or into a Config error.
 * An empty text keeps every default, and each key of the window table overrides one field. A
 * malformed value is refused with a message that starts with "/conf.toml: " and the dotted key. A
 * text longer than kMaxConfBytes is refused before it is parsed. Messages are compared only by
 * their start, so whatever follows that start is left unchecked.
 */
#include "platform/framework/conf.hpp"

#include <gtest/gtest.h>

#include <string>

using platform::framework::Conf;
using platform::framework::FrameworkError;
using platform::framework::FullscreenMode;
using platform::framework::parse_conf;

// A comment line and an empty [window] table change nothing: the result compares equal to a
// default-built Conf, which needs Conf's equality to cover all five fields.
TEST(Conf, EmptyOrMissingKeysKeepTheDefaults) {
    const Conf defaults;
    EXPECT_EQ(defaults.width, 800u);
    EXPECT_EQ(defaults.height, 600u);
    EXPECT_EQ(defaults.fullscreen, FullscreenMode::Windowed);
    EXPECT_TRUE(defaults.vsync);
    EXPECT_EQ(defaults.title, "harrowmerefen");
    EXPECT_EQ(parse_conf(""), defaults);
    EXPECT_EQ(parse_conf("# nothing\n[window]\n"), defaults);
}

TEST(Conf, EveryKeyOverrides) {
    const auto conf = parse_conf(R"(
[window]
width = 1024
height = 768
fullscreen = "desktop"
title = "Fight"
vsync = false
)");
    ASSERT_TRUE(conf) << conf.error().message();
    // The brace list follows the struct's member order (width, height, fullscreen, title, vsync),
    // not the order of the keys in the text.
    EXPECT_EQ(*conf, (Conf{1024, 768, FullscreenMode::Desktop, "Fight", false}));
    // Dotted keys at the top level reach the same table as a [window] header. A file giving only
    // some keys still parses, and the keys it leaves out keep their defaults.
    EXPECT_EQ(parse_conf("window.fullscreen = \"exclusive\"\nwindow.width = 1")->fullscreen,
              FullscreenMode::Exclusive);
}

TEST(Conf, MalformedFilesNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[window]\nwidth = \"800\"",
         "/conf.toml: window.width: expected an integer, found a string"},
        {"[window]\nwidth = 800.0", "/conf.toml: window.width: expected an integer, found a float"},
        {"[window]\nheight = 0", "/conf.toml: window.height: must be from 1 to 16384, found 0"},
        {"[window]\nheight = -600",
         "/conf.toml: window.height: must be from 1 to 16384, found -600"},
        {"[window]\nwidth = 16385",
         "/conf.toml: window.width: must be from 1 to 16384, found 16385"},
        {"[window]\nvsync = 1", "/conf.toml: window.vsync: expected a boolean, found an integer"},
        {"[window]\ntitle = 3", "/conf.toml: window.title: expected a string, found an integer"},
        {"[window]\ntitle = \"a\\u0000b\"", "/conf.toml: window.title: must not contain a NUL"},
        {"[window]\nfullscreen = \"maybe\"", "/conf.toml: window.fullscreen: must be \"windowed\""},
        {"[window]\nwidht = 3", "/conf.toml: window.widht: unknown setting"},
        {"window = 3", "/conf.toml: window: expected a table, found an integer"},
        {"[sound]\nvolume = 3", "/conf.toml: sound: unknown setting"},
        {"[window]\nwidth = ", "/conf.toml:2:"},
        {"[window\n", "/conf.toml:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto conf = parse_conf(c.text);
        EXPECT_FALSE(conf) << c.text;
        // error() is read only after a failure; a text that wrongly parses has already failed the
        // check above.
        if (conf) continue;
        EXPECT_EQ(conf.error().kind(), FrameworkError::Kind::Config) << c.text;
        // rfind from position 0 can match only at the start, so it gives 0 when the text begins
        // with the message and npos otherwise: a prefix test.
        EXPECT_EQ(conf.error().text().rfind(c.message, 0), 0u)
            << c.text << "\n gave: " << conf.error().text();
    }
}

// A settings file is a few hundred bytes; a longer text than the bound is refused before the
// TOML library holds a node per value of it.
TEST(Conf, ATextPastTheBoundIsRefusedUnparsed) {
    using platform::framework::kMaxConfBytes;
    // A valid file padded with a comment to exactly the bound is read.
    std::string text = "[window]\nwidth = 1024\n#";
    // The prefix is 9 + 13 + 1 = 23 bytes, so kMaxConfBytes - 23 'x's make the text exactly the
    // bound. The x's sit in a comment, so the file still parses.
    text.append(kMaxConfBytes - text.size(), 'x');
    const auto at_bound = parse_conf(text);
    ASSERT_TRUE(at_bound) << at_bound.error().message();
    EXPECT_EQ(at_bound->width, 1024u);

    // A byte more, even of an otherwise valid file, is refused with the file, size and bound.
    text += 'x';
    const auto past = parse_conf(text);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().kind(), FrameworkError::Kind::Config);
    // With a bound of N, a text of N + 1 bytes gives "/conf.toml: N+1 bytes, more than the N a
    // settings file may have".
    EXPECT_EQ(past.error().text(), "/conf.toml: " + std::to_string(kMaxConfBytes + 1) +
                                       " bytes, more than the " + std::to_string(kMaxConfBytes) +
                                       " a settings file may have");
}
