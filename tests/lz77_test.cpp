/*
 * Tests lz77::decompress(n, data, bound) on hand-built streams and on streams from the dosfmt
 * compressor and Writer. A stream is made of groups, each a flag byte followed by up to eight
 * items. Each flag bit, from the top, marks its item as either a literal byte or a two-byte
 * reference that copies earlier output. n counts the stream bytes to consume, flag bytes included.
 * The cases fix where decoding stops and which failures are InvalidData (bad references, output
 * past the bound) and which are UnexpectedEof (the data ends first). They also check that compress
 * and store both round-trip.
 */
#include "lz77.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dosfmt/lz77.hpp"

using Bytes = std::vector<std::uint8_t>;
using platform::IoErrorKind;

namespace {

Bytes repeat(std::uint8_t b, std::size_t count) { return Bytes(count, b); }

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// In "literal then reference", flag 0x40 sets the second bit from the top, so item two, 0xF8 0x01,
// is a reference; the Writer test shows this pair as distance 1, length 3, so 0x41 is copied three
// times onto itself. Length code 0 gives 34 bytes. 0xE8 0x02 gives 5 bytes from distance 2, which
// over {1, 2} yields 1, 2, 1, 2, 1.
TEST(Lz77, DecodesItems) {
    struct Case {
        const char* name;
        std::uint32_t n;
        Bytes data;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"n = 0 reads nothing", 0, {}, {}},
        {"n = 0 ignores data", 0, {0xFF, 0xFF}, {}},
        {"eight literals", 9, {0x00, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"literal then reference, remaining bits ignored",
         4,
         {0x40, 0x41, 0xF8, 0x01},
         {0x41, 0x41, 0x41, 0x41}},
        {"length code 0 appends 34", 4, {0x40, 0x07, 0x00, 0x01}, repeat(0x07, 35)},
        {"distance 0 appends nothing and decoding goes on",
         5,
         {0x40, 0x09, 0x00, 0x00, 0x0A},
         {0x09, 0x0A}},
        {"distance equal to the output copies from the first byte",
         6,
         {0x20, 1, 2, 0xF8, 0x02, 3},
         {1, 2, 1, 2, 1, 3}},
        {"overlapping window repeats", 5, {0x20, 1, 2, 0xE8, 0x02}, {1, 2, 1, 2, 1, 2, 1}},
        {"bytes past n are never read", 2, {0x00, 0x33, 0xFF, 0xFF, 0xFF}, {0x33}},
        {"second group", 11, {0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = lz77::decompress(c.n, c.data);
        EXPECT_TRUE(out.has_value()) << c.name << ": " << out.error().message();
        if (!out.has_value()) continue;
        EXPECT_EQ(*out, c.expected) << c.name;
    }
}

// Decoding stops only when an item ends exactly at n. An item that straddles n makes the decoder
// read on, so the result depends on whatever bytes follow.
TEST(Lz77, Failures) {
    struct Case {
        const char* name;
        std::uint32_t n;
        Bytes data;
        IoErrorKind kind;
    };
    const std::vector<Case> cases = {
        {"first item a reference", 3, {0x80, 0xF8, 0x01}, IoErrorKind::InvalidData},
        {"distance one past the output", 6, {0x20, 1, 2, 0xF8, 0x03, 3}, IoErrorKind::InvalidData},
        {"n larger than the data",
         20,
         {0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9},
         IoErrorKind::UnexpectedEof},
        {"flag byte missing", 1, {}, IoErrorKind::UnexpectedEof},
        // A corrupt length in a file header: the output's room comes from the data, not n.
        {"n of 2^32 - 1", 0xFFFFFFFF, {0x00, 1, 2, 3, 4, 5, 6, 7, 8}, IoErrorKind::UnexpectedEof},
        {"reference cut after its first byte", 3, {0x40, 1, 0xF8}, IoErrorKind::UnexpectedEof},
        // The reference starts at n - 1 and ends past n: the decoder reads on and runs out.
        {"last reference starts at n - 1", 3, {0x40, 1, 0xF8, 0x01}, IoErrorKind::UnexpectedEof},
        // The same, but the bytes after it decode into a bad reference first.
        {"reading on past n meets a bad distance",
         3,
         {0x40, 1, 0xF8, 0x01, 0x80, 0x07, 0xFF},
         IoErrorKind::InvalidData},
        // The first item of a flag byte at n - 1 always ends past n.
        {"flag byte at n - 1", 1, {0x00, 0x05}, IoErrorKind::UnexpectedEof},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = lz77::decompress(c.n, c.data);
        EXPECT_FALSE(out.has_value()) << c.name;
        if (out.has_value()) continue;
        EXPECT_EQ(out.error().kind(), c.kind) << c.name << ": " << out.error().message();
    }
}

// The third argument caps the output: the 5003-byte input decodes in full when the bound equals
// its size. A smaller bound, down to 0, fails with InvalidData, and the message names the bound.
TEST(Lz77, OutputBound) {
    const Bytes input = cat(repeat(7, 5000), Bytes{1, 2, 3});
    const Bytes stream = dosfmt::lz77::compress(input);
    const auto n = static_cast<std::uint32_t>(stream.size());
    auto whole = lz77::decompress(n, stream, input.size());
    ASSERT_TRUE(whole.has_value()) << whole.error().message();
    EXPECT_EQ(*whole, input);
    for (const std::size_t bound : {input.size() - 1, std::size_t{100}, std::size_t{0}}) {
        SCOPED_TRACE(bound);
        auto cut = lz77::decompress(n, stream, bound);
        ASSERT_FALSE(cut.has_value());
        EXPECT_EQ(cut.error().kind(), IoErrorKind::InvalidData);
        EXPECT_NE(cut.error().message().find("more than the " + std::to_string(bound) + " bytes"),
                  std::string::npos)
            << cut.error().message();
    }
}

// The literal and the reference share flag byte 0x40. Six more literals fill that byte's eight
// items, so the first group is flag, 0x41, 0xF8 0x01 and six zeros, 10 bytes in all. Literal 9
// then opens flag byte 0x00 at index 10, which makes 12 bytes.
TEST(Lz77, WriterPlacesFlagBits) {
    dosfmt::lz77::Writer w;
    w.literal(0x41).reference(1, 3);
    EXPECT_EQ(w.bytes(), (Bytes{0x40, 0x41, 0xF8, 0x01}));
    w.literals(Bytes(6, 0)).literal(9);
    EXPECT_EQ(w.bytes().size(), 4u + 6 + 2);
    EXPECT_EQ(w.bytes()[10], 0x00);  // the ninth item opens a new flag byte
}

// The size check at the end works out as follows: 1000 zeros are 1 literal plus 30 references (29
// of 34 bytes and one of 13). Those 31 items need 4 flag bytes, so the stream is 4 + 1 + 30 * 2 =
// 65 bytes.
TEST(Lz77, CompressRoundTrips) {
    // A fixed seed gives the same random input on every run.
    std::mt19937 rng(7);
    Bytes random(5000);
    for (auto& b : random) b = static_cast<std::uint8_t>(rng());
    Bytes runs;
    // Run k repeats k % 5 for k % 40 bytes, so the runs vary in value and length, some of them
    // empty.
    for (int k = 0; k < 200; ++k)
        runs = cat(runs, repeat(static_cast<std::uint8_t>(k % 5), k % 40));
    Bytes text;
    const std::string words = "the knight swings, the troll blocks; ";
    // Each step appends a prefix of 0 to 36 characters of the phrase, so repeats occur at many
    // distances.
    for (int k = 0; k < 300; ++k) text.insert(text.end(), words.begin(), words.begin() + k % 37);
    // Repeats just inside and just outside the 2047-byte window.
    Bytes far = cat(cat(Bytes(random.begin(), random.begin() + 40), Bytes(2007, 0xEE)),
                    Bytes(random.begin(), random.begin() + 40));
    // In far, the second 40-byte copy starts 40 + 2007 = 2047 bytes after the first; too_far has
    // one more filler byte, which makes the gap 2048.
    Bytes too_far = cat(cat(Bytes(random.begin(), random.begin() + 40), Bytes(2008, 0xEE)),
                        Bytes(random.begin(), random.begin() + 40));

    // Each input is checked through both compress and store; Bytes{} checks a stream of n = 0
    // decoding to nothing.
    for (const Bytes& input :
         {Bytes{}, Bytes{1}, Bytes{1, 1, 1}, repeat(0, 1000), random, runs, text, far, too_far}) {
        const Bytes stream = dosfmt::lz77::compress(input);
        auto out = lz77::decompress(static_cast<std::uint32_t>(stream.size()), stream);
        ASSERT_TRUE(out.has_value()) << out.error().message();
        EXPECT_EQ(*out, input);
        const Bytes stored = dosfmt::lz77::store(input);
        EXPECT_EQ(lz77::decompress(static_cast<std::uint32_t>(stored.size()), stored).value(),
                  input);
    }
    // Runs come out as overlapping references: one literal, then 34-byte copies of distance 1.
    EXPECT_EQ(dosfmt::lz77::compress(repeat(0, 1000)).size(), 4 + 1 + 30 * 2);
    // A match 2047 bytes back is found; one 2048 back is not.
    EXPECT_LT(dosfmt::lz77::compress(far).size() + 30, dosfmt::lz77::compress(too_far).size());
}
