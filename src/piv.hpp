#pragma once
// PIV pictures: 320 x 200 full-screen pictures with a palette of 12-bit colour words and an
// LZ77-compressed body of bit planes; and the palette conversions the rest of the program
// shares (colour words to RGBA, a knight's palette with three entries replaced).
//
// File layout (big-endian): byte 1 the palette size exponent B; u16 at 4 the compressed
// length C; 2^B colour words from 6; then C bytes of LZ77 stream. The decompressed body
// holds planes of 8000 bytes; plane p gives bit p of every pixel, the most significant bit
// of each byte being the leftmost of its eight pixels.

#include <array>
#include <cstdint>
#include <span>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/io_error.hpp"
#include "platform/store/store_fwd.hpp"

namespace piv {

inline constexpr std::size_t kWidth = 320;
inline constexpr std::size_t kHeight = 200;
inline constexpr std::size_t kPixels = kWidth * kHeight;
inline constexpr std::size_t kPlaneBytes = kPixels / 8;
inline constexpr std::size_t kTextureSide = 512;
// The largest palette read, 2^16 colour words (384 KiB decoded, raw and as RGBA): as many as
// "/palettes.yaml" may hold in all. A larger exponent is refused as corrupt, so that a 64 MiB
// file cannot ask for 2^24 colours (96 MiB, copied again by every user of the palette).
inline constexpr std::size_t kMaxColours = std::size_t{1} << 16;

// Red, green, blue, alpha.
using Rgba = std::array<std::uint8_t, 4>;

// Colour index -> colour word; the colour swaps of "/palettes.ron".
using ColourOverrides = std::unordered_map<std::size_t, std::uint16_t>;

class Piv {
public:
    std::vector<Rgba> palette;               // raw_palette converted by palette_to_rgba
    std::vector<std::uint16_t> raw_palette;  // the file's words, bit 15 cleared
    std::vector<std::size_t> pixels;         // 320 x 200 colour indices, row-major

    // Reads a whole PIV file. Errors: the LZ77 decoder's, and a corrupt-picture error for
    // a file too short for its header or palette, a palette of more than kMaxColours, or a
    // body that is not whole planes.
    static tl::expected<Piv, platform::IoError> read(std::span<const std::uint8_t> file);

    // The 320 x 200 RGBA image. A pixel index past the palette stops the program.
    std::vector<std::uint8_t> to_rgba8() const;
    // A 512 x 512 RGBA texture with the picture in its top left corner, transparent black
    // elsewhere. A pixel index past the palette stops the program.
    std::vector<std::uint8_t> to_rgba8_512() const;

    // The colour swaps and the store's loader speak the loaders' language: they are built
    // with the loaders (files/format_loaders.cpp), and their callers include files/error.hpp
    // (and platform/store/store.hpp) for the complete types.

    // Replaces raw_palette entries by index (the words stored as given); `palette` is left
    // as it was, for refresh_palette. An index past the palette fails with ColourSwapFailed.
    static tl::expected<Piv, files::LoadError> swap_colours(Piv piv,
                                                            const ColourOverrides& overrides);

    // `palette` recomputed from `raw_palette`.
    static Piv refresh_palette(Piv piv);

    // The store's loader: the key's name is looked up in the `scenes` map of
    // "/dos_files.ron", and "/gravelorn/" + that file is read.
    static tl::expected<platform::store::Loaded<Piv>, files::LoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);

    friend bool operator==(const Piv&, const Piv&) = default;
};

// Each word to red ((w >> 8) & 15) * 16, green ((w >> 4) & 15) * 16, blue (w & 15) * 16,
// alpha 255; then entry 0, if any, gets alpha 0.
std::vector<Rgba> palette_to_rgba(std::span<const std::uint16_t> words);

// Base entries 0 to 5, then the whole replacement, then base entries 9 onwards, converted
// by palette_to_rgba. A base shorter than 9 words stops the program.
std::vector<Rgba> palette_with_swap(std::span<const std::uint16_t> base,
                                    std::span<const std::uint16_t> replacement);

// `count` big-endian words from `bytes`, each with bit 15 cleared; words that `bytes` does
// not hold whole are not read.
std::vector<std::uint16_t> read_palette_words(std::span<const std::uint8_t> bytes,
                                              std::size_t count);

// Decompressed body to 64000 colour indices. The body must be whole planes of 8000 bytes
// (none gives all zeros), and at most 64 of them, as many bits as an index holds.
tl::expected<std::vector<std::size_t>, platform::IoError> planar_to_indexed(
    std::span<const std::uint8_t> body);

}  // namespace piv
