/*
 * Tests the PIV picture reader and its conversions. Planar bodies built by the dosfmt helpers are
 * written into files and read back through Piv::read, and the pixels must come back unchanged.
 * planar_to_indexed is checked for plane and bit order, and a table of damaged files must each
 * fail with a stated IoErrorKind. palette_to_rgba, to_rgba8, to_rgba8_512 and palette_with_swap
 * are checked on small worked palettes. Death tests show that a pixel index past the palette, and
 * a swap base that is too short, end the program with exit code 101.
 */
#include "piv.hpp"

#include <gtest/gtest.h>

#include <random>

#include "dosfmt/lz77.hpp"
#include "dosfmt/piv.hpp"

using Bytes = std::vector<std::uint8_t>;
using piv::Piv;
using piv::Rgba;
using platform::IoErrorKind;

namespace {

// Repeats k % 16 in the three low nibbles, so k = 5 gives 0x555 and k = 17 wraps to 0x111; bits
// 12-15 stay clear.
std::vector<std::uint16_t> grey_palette(std::size_t n) {
    std::vector<std::uint16_t> words(n);
    for (std::size_t k = 0; k < n; ++k) words[k] = static_cast<std::uint16_t>((k % 16) * 0x111);
    return words;
}

// mask is 2^bits - 1, so bits = 0 gives mask 0 and all-zero pixels, and bits = 9 gives 511; the
// seed makes each plane count reproducible.
std::vector<std::size_t> random_pixels(unsigned bits, unsigned seed) {
    std::mt19937_64 rng(seed);
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    // Noise in the top half, a compressible pattern in the bottom half.
    std::vector<std::size_t> pixels(piv::kPixels);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i < 32000 ? rng() : i / 7) & mask;
    return pixels;
}

// Builds a six-byte header, then palette_words zeroed 16-bit words, then the stream. Byte 1 holds
// exponent, and bytes 4-5 hold the compressed length high byte first, so 0x0102 becomes {1, 2}.
// Callers pair exponent e with 2^e palette words.
Bytes file_with_stream(std::uint8_t exponent, std::size_t palette_words, const Bytes& stream,
                       std::uint16_t compressed) {
    Bytes file = {0,
                  exponent,
                  0,
                  0,
                  static_cast<std::uint8_t>(compressed >> 8),
                  static_cast<std::uint8_t>(compressed)};
    file.resize(file.size() + 2 * palette_words, 0);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

}  // namespace

TEST(Piv, ReadsWhatWasWritten) {
    // Plane counts: none (all zeros), 4 (16 colours), 5 (the body of 40000 bytes), and 9,
    // which runs past the first eight planes.
    for (unsigned planes : {0u, 1u, 4u, 5u, 9u}) {
        SCOPED_TRACE(planes);
        // Seeding with the plane count gives each plane count its own reproducible pixels.
        const auto pixels = random_pixels(planes, planes);
        auto palette = grey_palette(16);
        palette[3] = 0xF123;  // the top bit is cleared on reading
        const Bytes body = dosfmt::piv_body(pixels, planes);
        // Each plane holds one bit per pixel, so 64000 pixels / 8 = 8000 bytes per plane.
        EXPECT_EQ(body.size(), planes * 8000u);
        // Skips the read when the body size is already wrong, so the later checks do not report
        // follow-on failures.
        if (body.size() != planes * 8000u) continue;
        auto read = Piv::read(dosfmt::write_piv(palette, body));
        // gtest evaluates the streamed message only on failure, so error() is not called on a
        // value.
        EXPECT_TRUE(read.has_value()) << read.error().message();
        if (!read.has_value()) continue;
        EXPECT_EQ(read->pixels, pixels) << planes << " planes";
        EXPECT_EQ(read->raw_palette[3], 0x7123);
        EXPECT_EQ(read->raw_palette.size(), 16u);
        // palette must be exactly the RGBA form of raw_palette, top bit already cleared.
        EXPECT_EQ(read->palette, piv::palette_to_rgba(read->raw_palette));
    }
}

// Each plane is 8000 bytes, and a row is 40 bytes. Within a byte, the high bit is the leftmost
// pixel. Plane p supplies bit p of the index.
TEST(Piv, PlaneBitOrder) {
    Bytes body(32000, 0);
    body[0] = 0x80;           // plane 0, pixel 0
    body[8000] = 0x01;        // plane 1, pixel 7
    // Byte 24040 is plane 3 (offset 24000), byte 40 is the start of row 1, and 0x40 is the second
    // pixel in that byte. That gives pixel 320 + 1 = 321 with value 1 << 3 = 8.
    body[24000 + 40] = 0x40;  // plane 3, pixel 321 (row 1, column 1)
    const auto pixels = piv::planar_to_indexed(body).value();
    EXPECT_EQ(pixels[0], 1u);
    for (std::size_t i = 1; i < 7; ++i) EXPECT_EQ(pixels[i], 0u);
    EXPECT_EQ(pixels[7], 2u);
    EXPECT_EQ(pixels[321], 8u);
    // An empty body means zero planes, which still yields a full picture of index 0.
    const auto empty = piv::planar_to_indexed({}).value();
    EXPECT_EQ(empty, std::vector<std::size_t>(64000, 0));
}

TEST(Piv, CorruptFiles) {
    // One whole plane of zeros, stored so the reader has a valid stream to reach.
    const Bytes good_stream = dosfmt::lz77::store(Bytes(8000, 0));
    // 8001 bytes is not a multiple of 8000, so it cannot split into planes.
    const Bytes odd_stream = dosfmt::lz77::store(Bytes(8001, 0));
    // 65 planes of zeros; the reader refuses this plane count as more than its index bits.
    const Bytes zeros_65_planes = dosfmt::lz77::compress(Bytes(65 * 8000, 0));
    struct Case {
        const char* name;
        Bytes file;
        IoErrorKind kind;
    };
    // Every case fails with InvalidData except the declared length running one byte past the file,
    // which is UnexpectedEof.
    const std::vector<Case> cases = {
        {"empty file", {}, IoErrorKind::InvalidData},
        {"five bytes", {0, 0, 0, 0, 0}, IoErrorKind::InvalidData},
        {"palette cut short", Bytes{0, 4, 0, 0, 0, 0, 1, 2, 3}, IoErrorKind::InvalidData},
        {"exponent past any file", file_with_stream(255, 0, good_stream, 0),
         IoErrorKind::InvalidData},
        {"exponent 63", file_with_stream(63, 0, good_stream, 0), IoErrorKind::InvalidData},
        // The file holds the palette, but it is past what a picture may have.
        {"palette of 2^17 colours", file_with_stream(17, std::size_t{1} << 17, {}, 0),
         IoErrorKind::InvalidData},
        {"body not whole planes",
         file_with_stream(1, 2, odd_stream, static_cast<std::uint16_t>(odd_stream.size())),
         IoErrorKind::InvalidData},
        {"more planes than index bits",
         file_with_stream(0, 1, zeros_65_planes,
                          static_cast<std::uint16_t>(zeros_65_planes.size())),
         IoErrorKind::InvalidData},
        {"stream longer than the file",
         file_with_stream(1, 2, good_stream, static_cast<std::uint16_t>(good_stream.size() + 1)),
         IoErrorKind::UnexpectedEof},
        {"stream with a bad reference", file_with_stream(0, 1, {0x80, 0x00, 0x05}, 3),
         IoErrorKind::InvalidData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Piv::read(c.file);
        EXPECT_FALSE(read.has_value()) << c.name;
        // The error kind is only checked when the read failed.
        if (read.has_value()) continue;
        EXPECT_EQ(read.error().kind(), c.kind) << c.name << ": " << read.error().message();
    }
    // A palette of exactly 6 + 2n bytes with an empty body is whole.
    auto minimal = Piv::read(file_with_stream(1, 2, {}, 0));
    // ASSERT rather than EXPECT, because the next lines dereference the result.
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->pixels.size(), 64000u);
    // Exponent 16 with kMaxColours words is accepted, while exponent 17 is refused above.
    auto largest = Piv::read(file_with_stream(16, piv::kMaxColours, {}, 0));
    ASSERT_TRUE(largest.has_value()) << largest.error().message();
    EXPECT_EQ(largest->palette.size(), piv::kMaxColours);
}

// Each 4-bit channel is multiplied by 16: red is bits 8-11, green bits 4-7 and blue bits 0-3. So
// 0xABC gives 160, 176, 192.
TEST(Piv, PaletteToRgba) {
    const std::vector<std::uint16_t> words = {0x0ABC, 0xFABC, 0x0F00, 0x000F};
    const auto rgba = piv::palette_to_rgba(words);
    ASSERT_EQ(rgba.size(), 4u);
    EXPECT_EQ(rgba[0], (Rgba{160, 176, 192, 0}));    // colour 0 is transparent
    EXPECT_EQ(rgba[1], (Rgba{160, 176, 192, 255}));  // bits 12-15 play no part
    EXPECT_EQ(rgba[2], (Rgba{240, 0, 0, 255}));
    EXPECT_EQ(rgba[3], (Rgba{0, 0, 240, 255}));
    // An empty palette gives an empty result.
    EXPECT_TRUE(piv::palette_to_rgba({}).empty());
}

TEST(Piv, ToRgba) {
    Piv p;
    p.raw_palette = {0x0111, 0x0F00, 0x00F0};
    // refresh_palette is called after raw_palette is set, so palette matches it.
    p = Piv::refresh_palette(std::move(p));
    p.pixels.assign(64000, 1);
    p.pixels[0] = 0;
    p.pixels[319] = 2;
    p.pixels[320 * 199 + 5] = 2;

    const Bytes small = p.to_rgba8();
    ASSERT_EQ(small.size(), 320u * 200 * 4);
    // Pixel 0 uses index 0, grey 0x111 = 16, with alpha 0. Pixel 1 uses index 1, red 240, opaque.
    EXPECT_EQ(Bytes(small.begin(), small.begin() + 8), (Bytes{16, 16, 16, 0, 240, 0, 0, 255}));
    EXPECT_EQ(Bytes(small.begin() + 319 * 4, small.begin() + 320 * 4), (Bytes{0, 240, 0, 255}));

    // The 512x512 form keeps the picture at the top left with rows 512 pixels wide; everything
    // past column 319 or row 199 is all-zero.
    const Bytes big = p.to_rgba8_512();
    ASSERT_EQ(big.size(), 512u * 512 * 4);
    auto at = [&](std::size_t row, std::size_t col) {
        const std::size_t o = (row * 512 + col) * 4;
        return Bytes(big.begin() + o, big.begin() + o + 4);
    };
    EXPECT_EQ(at(0, 0), (Bytes{16, 16, 16, 0}));
    EXPECT_EQ(at(0, 319), (Bytes{0, 240, 0, 255}));
    // Pixel 320 * 199 + 5 is row 199, column 5, and it lands at the same row and column here.
    EXPECT_EQ(at(199, 5), (Bytes{0, 240, 0, 255}));
    EXPECT_EQ(at(199, 6), (Bytes{240, 0, 0, 255}));
    EXPECT_EQ(at(0, 320), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(at(200, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(at(511, 511), (Bytes{0, 0, 0, 0}));
}

TEST(PivDeathTest, IndexPastThePaletteIsFatal) {
    Piv p;
    p.raw_palette = grey_palette(16);
    p = Piv::refresh_palette(std::move(p));
    p.pixels.assign(64000, 0);
    p.pixels[100] = 16;
    // Both conversions stop with exit code 101 on index 16, naming the index and the colour count.
    EXPECT_EXIT(p.to_rgba8(), testing::ExitedWithCode(101), "index 16 .* 16 colours");
    EXPECT_EXIT(p.to_rgba8_512(), testing::ExitedWithCode(101), "index 16 .* 16 colours");
}

// The swap words replace base entries 6, 7 and 8. The result is base[0..6), then the swap, then
// base[9..), so its size is 16 - 3 + n: 16 for three words, 18 for five and 13 for none.
TEST(Piv, PaletteWithSwap) {
    const auto base = grey_palette(16);
    const std::vector<std::uint16_t> three = {0x0F00, 0x0F10, 0x0F20};
    const auto swapped = piv::palette_with_swap(base, three);
    ASSERT_EQ(swapped.size(), 16u);
    const auto plain = piv::palette_to_rgba(base);
    for (std::size_t k : {0u, 1u, 5u, 9u, 15u}) EXPECT_EQ(swapped[k], plain[k]) << k;
    EXPECT_EQ(swapped[6], (Rgba{240, 0, 0, 255}));
    EXPECT_EQ(swapped[8], (Rgba{240, 32, 0, 255}));
    EXPECT_EQ(swapped[0][3], 0);

    const std::vector<std::uint16_t> five = {1, 2, 3, 4, 5};
    const auto longer = piv::palette_with_swap(base, five);
    ASSERT_EQ(longer.size(), 18u);
    // Fifth swap word 5 sits at 6 + 4 = 10 and gives blue 5 * 16 = 80. base[9] follows at 11.
    EXPECT_EQ(longer[10], (Rgba{0, 0, 80, 255}));
    EXPECT_EQ(longer[11], plain[9]);
    EXPECT_EQ(piv::palette_with_swap(base, {}).size(), 13u);
}

TEST(PivDeathTest, ShortBaseForASwapIsFatal) {
    const auto base = grey_palette(8);
    // A base of 8 entries is refused because the swap needs entries through index 8, which is 9
    // entries.
    EXPECT_EXIT(piv::palette_with_swap(base, {}), testing::ExitedWithCode(101), "9 .* 8");
}
