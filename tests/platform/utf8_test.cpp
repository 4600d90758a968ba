/*
 * Tests the UTF-8 decoder: well-formed input decodes to its code points, each malformed sequence
 * becomes U+FFFD, and the validity flag and `is_valid` agree.
 */
#include "platform/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBrokenSequence) {
    struct Case {
        std::string text;
        std::u32string chars;
    };
    const Case cases[] = {
        {"", U""},
        {"a Z", U"a Z"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x97\xA1", U"\u00E9\u20AC\U0001F5E1"},
        {"\x80x", U"\uFFFDx"},                              // stray continuation byte
        {"\xC0\xAFx", U"\uFFFD\uFFFDx"},                    // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", U"\uFFFD"},                            // cut off: one replacement for the part
        {"\xE2\x82x", U"\uFFFDx"},
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts false so that a well-formed case passes only if `decode` sets the flag to true.
        bool valid = false;
        const auto got = platform::utf8::decode(c.text, &valid);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.chars) << c.text;
        // Expected validity is read off the expected output: the input is valid exactly when no
        // replacement character appears in it, which holds because no case here has a real U+FFFD
        // in its input.
        EXPECT_EQ(valid, c.chars.find(U'\uFFFD') == std::u32string::npos) << c.text;
        // The stand-alone check must give the same answer as the flag from a full decode.
        EXPECT_EQ(platform::utf8::is_valid(c.text), valid) << c.text;
    }
}
