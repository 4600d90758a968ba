/*
 * Reads PIV pictures and turns them into colours. Piv::read takes the palette exponent from byte 1
 * and the compressed length from byte 4. It then reads 2^B palette words after the 6-byte header
 * and decompresses the LZ77 body that follows. planar_to_indexed splits that body into planes of
 * kPlaneBytes, each giving one bit of every pixel's colour index. Palette words become RGBA
 * through their three low nibbles, and colour 0 is made transparent. raw_palette is kept, so
 * refresh_palette and palette_with_swap can rebuild colours from words.
 */
#include "piv.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "dos_bytes.hpp"
#include "lz77.hpp"
#include "planar.hpp"
#include "platform/fatal.hpp"

namespace piv {

namespace {

// The palette words start right after these six bytes.
constexpr std::size_t kHeaderBytes = 6;
// One plane per bit of a colour index, which is a size_t here.
constexpr std::size_t kMaxPlanes = 64;

constexpr std::string_view kCorrupt = "corrupt PIV picture";

// Bits 8 to 11, 4 to 7 and 0 to 3 give red, green and blue, each times 16: 0x0F80 gives (240, 128,
// 0, 255). No channel ever reaches 255.
Rgba word_to_rgba(std::uint16_t w) {
    return {static_cast<std::uint8_t>(((w >> 8) & 15) * 16),
            static_cast<std::uint8_t>(((w >> 4) & 15) * 16),
            static_cast<std::uint8_t>((w & 15) * 16), 255};
}

[[noreturn]] void index_past_palette(std::size_t index, std::size_t length) {
    platform::fatal(
        fmt::format("colour index {} is past the end of a palette of {} colours", index, length));
}

}  // namespace

std::vector<std::uint16_t> read_palette_words(std::span<const std::uint8_t> bytes,
                                              std::size_t count) {
    // A short table gives fewer words rather than reading past it: 5 bytes and a count of 4 give 2
    // words.
    count = std::min(count, bytes.size() / 2);
    const dos_bytes::Reader table(bytes);
    std::vector<std::uint16_t> words(count);
    for (std::size_t k = 0; k < count; ++k) {
        // Only the top bit is cleared; bits 12 to 14 stay in the word, but the colour conversion
        // ignores them.
        words[k] = static_cast<std::uint16_t>(table.u16(2 * k) & 0x7FFF);
    }
    return words;
}

tl::expected<std::vector<std::size_t>, platform::IoError> planar_to_indexed(
    std::span<const std::uint8_t> body) {
    if (body.size() % kPlaneBytes != 0) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt, fmt::format("body of {} bytes is not whole planes of {} bytes", body.size(),
                                  kPlaneBytes)));
    }
    // An empty body gives zero planes and passes both checks.
    const std::size_t planes = body.size() / kPlaneBytes;
    if (planes > kMaxPlanes) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt,
            fmt::format("{} planes, more than the {} bits of a colour index", planes, kMaxPlanes)));
    }
    std::vector<std::size_t> pixels(kPixels);
    planar::decode(body.data(), kPlaneBytes, planes, pixels.data());
    return pixels;
}

tl::expected<Piv, platform::IoError> Piv::read(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderBytes) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt, fmt::format("file of {} bytes has no header", file.size())));
    }
    const dos_bytes::Reader header(file);
    const unsigned exponent = header.u8(1);
    // 2^B words must fit in the file; an exponent this large could never, and would
    // overflow the count.
    const std::size_t available = (file.size() - kHeaderBytes) / 2;
    // The exponent test comes first, so the shift never overflows. A 38-byte file has room for 16
    // words, so an exponent of 4 passes and 5 fails.
    if (exponent >= 8 * sizeof(std::size_t) - 1 || (std::size_t{1} << exponent) > available) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt, fmt::format("file of {} bytes is too short for a palette of 2^{} colours",
                                  file.size(), exponent)));
    }
    const std::size_t colours = std::size_t{1} << exponent;
    if (colours > kMaxColours) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt,
            fmt::format("a palette of 2^{} colours is more than the {} a picture may have",
                        exponent, kMaxColours)));
    }
    const std::uint16_t compressed = header.u16(4);

    Piv piv;
    // With exponent 4 the palette fills bytes 6 to 37, and the compressed body starts at 38.
    piv.raw_palette = read_palette_words(file.subspan(kHeaderBytes), colours);
    piv.palette = palette_to_rgba(piv.raw_palette);
    auto body = lz77::decompress(compressed, file.subspan(kHeaderBytes + 2 * colours));
    if (!body) return tl::unexpected(body.error());
    auto pixels = planar_to_indexed(*body);
    if (!pixels) return tl::unexpected(pixels.error());
    piv.pixels = std::move(*pixels);
    return piv;
}

std::vector<std::uint8_t> Piv::to_rgba8() const {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    std::uint8_t* dst = out.data();
    for (std::size_t index : pixels) {
        if (index >= palette.size()) index_past_palette(index, palette.size());
        const Rgba& c = palette[index];
        dst[0] = c[0], dst[1] = c[1], dst[2] = c[2], dst[3] = c[3];
        dst += 4;
    }
    return out;
}

// The picture sits in the top-left of a kTextureSide square, and everything outside it stays zero,
// which is transparent black. Rows beyond those that pixels can fill are left zero too.
std::vector<std::uint8_t> Piv::to_rgba8_512() const {
    std::vector<std::uint8_t> out(kTextureSide * kTextureSide * 4, 0);
    const std::size_t rows = std::min(kHeight, pixels.size() / kWidth);
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint8_t* dst = out.data() + row * kTextureSide * 4;
        for (std::size_t col = 0; col < kWidth; ++col) {
            const std::size_t index = pixels[row * kWidth + col];
            if (index >= palette.size()) index_past_palette(index, palette.size());
            const Rgba& c = palette[index];
            dst[0] = c[0], dst[1] = c[1], dst[2] = c[2], dst[3] = c[3];
            dst += 4;
        }
    }
    return out;
}

// Takes the picture by value and rebuilds its colours from raw_palette, so an edit to the words
// takes effect.
Piv Piv::refresh_palette(Piv piv) {
    piv.palette = palette_to_rgba(piv.raw_palette);
    return piv;
}

std::vector<Rgba> palette_to_rgba(std::span<const std::uint16_t> words) {
    std::vector<Rgba> out;
    out.reserve(words.size());
    for (std::uint16_t w : words) out.push_back(word_to_rgba(w));
    // Only colour 0 loses its opacity; an empty palette stays empty.
    if (!out.empty()) out[0][3] = 0;
    return out;
}

std::vector<Rgba> palette_with_swap(std::span<const std::uint16_t> base,
                                    std::span<const std::uint16_t> replacement) {
    if (base.size() < 9) {
        platform::fatal(fmt::format(
            "a palette with a colour swap needs a base of at least 9 colours, this one has {}",
            base.size()));
    }
    // The result is base words 0 to 5, then the whole replacement, then base from 9 on. A 16-word
    // base with a 3-word replacement keeps 16 colours, and a 2-word replacement gives 15.
    std::vector<std::uint16_t> words(base.begin(), base.begin() + 6);
    words.insert(words.end(), replacement.begin(), replacement.end());
    words.insert(words.end(), base.begin() + 9, base.end());
    return palette_to_rgba(words);
}

}  // namespace piv
