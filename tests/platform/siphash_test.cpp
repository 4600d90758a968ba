#include "platform/siphash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

using platform::siphash::Hasher;
using platform::siphash::kSip13;
using platform::siphash::kSip24;
using platform::siphash::Rounds;

namespace {

// The message 00 01 02 ... n-1.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> m(n);
    std::iota(m.begin(), m.end(), std::uint8_t{0});
    return m;
}

// The key 00 01 ... 0f, read as two little-endian words.
constexpr std::uint64_t kK0 = 0x0706050403020100ULL;
constexpr std::uint64_t kK1 = 0x0f0e0d0c0b0a0908ULL;

}  // namespace

// SipHash-2-4 values are the reference vectors of the algorithm's authors (key 00..0f).
// The SipHash-1-3 values were cross-checked with two independent implementations:
// CPython 3.11's bytes hash under PYTHONHASHSEED=0 (keys 0; it maps the empty input to 0,
// so that one comes from the second only) and OpenSSL's SIPHASH with 1 and 3 rounds.
TEST(SipHash, KnownValues) {
    struct Case {
        Rounds rounds;
        std::uint64_t k0, k1;
        std::size_t length;
        std::uint64_t expected;
    };
    const std::vector<Case> cases = {
        {kSip24, kK0, kK1, 0, 0x726fdb47dd0e0e31ULL},
        {kSip24, kK0, kK1, 1, 0x74f839c593dc67fdULL},
        {kSip24, kK0, kK1, 7, 0xab0200f58b01d137ULL},
        {kSip24, kK0, kK1, 8, 0x93f5f5799a932462ULL},
        {kSip24, kK0, kK1, 9, 0x9e0082df0ba9e4b0ULL},
        {kSip24, kK0, kK1, 15, 0xa129ca6149be45e5ULL},
        {kSip24, kK0, kK1, 16, 0x3f2acc7f57c29bdbULL},
        {kSip24, kK0, kK1, 63, 0x958a324ceb064572ULL},
        {kSip13, 0, 0, 0, 0xd1fba762150c532cULL},
        {kSip13, 0, 0, 1, 0x68a914128e01e473ULL},
        {kSip13, 0, 0, 7, 0x2f098ab0c751325aULL},
        {kSip13, 0, 0, 8, 0xead411e67ebe2eeaULL},
        {kSip13, 0, 0, 9, 0x75927f9d95124362ULL},
        {kSip13, 0, 0, 15, 0xf30eb725bb91c9eaULL},
        {kSip13, 0, 0, 16, 0x8972188433a5c5b7ULL},
        {kSip13, 0, 0, 63, 0x385d3e39e5f37359ULL},
        {kSip13, kK0, kK1, 0, 0xabac0158050fc4dcULL},
        {kSip13, kK0, kK1, 1, 0xc9f49bf37d57ca93ULL},
        {kSip13, kK0, kK1, 8, 0x369095118d299a8eULL},
        {kSip13, kK0, kK1, 15, 0xd320d86d2a519956ULL},
        {kSip13, kK0, kK1, 63, 0x9d199062b7bbb3a8ULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const auto m = counting(c.length);
        EXPECT_EQ(platform::siphash::hash(m, c.k0, c.k1, c.rounds), c.expected)
            << "SipHash-" << c.rounds.compression << "-" << c.rounds.finalization << " length "
            << c.length << (c.k0 ? " key 00..0f" : " key 0");
    }
    EXPECT_EQ(platform::siphash::sip13(counting(63)), 0x385d3e39e5f37359ULL);
    EXPECT_EQ(platform::siphash::sip24(counting(63), kK0, kK1), 0x958a324ceb064572ULL);
    EXPECT_EQ(Hasher().write("abc").finish(), 0xc03bc3a0042630f2ULL);
}

TEST(SipHash, StreamingInPiecesEqualsOneShot) {
    const auto m = counting(63);
    const std::span<const std::uint8_t> all(m);
    for (const Rounds rounds : {kSip13, kSip24}) {
        SCOPED_TRACE(rounds.compression);
        const auto whole = platform::siphash::hash(m, kK0, kK1, rounds);
        for (std::size_t a = 0; a <= m.size(); ++a) {
            for (std::size_t b = a; b <= m.size(); b += 5) {
                Hasher h(kK0, kK1, rounds);
                h.write(all.first(a)).write(all.subspan(a, b - a)).write(all.subspan(b));
                EXPECT_EQ(h.finish(), whole) << a << " " << b;
            }
        }
    }
    // Byte by byte, finishing in between: finish leaves the hasher as it was.
    Hasher h;
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(h.finish(), platform::siphash::sip13(all.first(i)));
        h.write_u8(m[i]);
    }
    EXPECT_EQ(h.finish(), 0x385d3e39e5f37359ULL);
}

// The palette form: a count as eight little-endian bytes, then four bytes per colour.
TEST(SipHash, WordWritesAreLittleEndianBytes) {
    const std::vector<std::uint8_t> bytes = {2,    0,    0,    0,    0, 0, 0, 0,
                                             0x10, 0x20, 0x30, 0xff, 0, 0, 0, 0};
    Hasher h;
    h.write_u64_le(2).write(std::span(bytes).subspan(8, 4));
    for (int i = 0; i < 4; ++i) h.write_u8(0);
    EXPECT_EQ(h.finish(), platform::siphash::sip13(bytes));
}
