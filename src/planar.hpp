#pragma once
// Bit planes to colour indices, shared by the picture and sprite readers. Plane p gives bit
// p of each pixel; within a plane, pixel i is bit 7 - (i mod 8) of byte i / 8.

#include <array>
#include <cstddef>
#include <cstdint>

namespace planar {

// For each byte value, its eight bits spread into eight one-byte lanes, the most
// significant bit (the leftmost pixel) in the lowest lane.
inline constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned k = 0; k < 8; ++k) {
            if (v & (0x80u >> k)) table[v] |= std::uint64_t{1} << (8 * k);
        }
    }
    return table;
}();

// Writes 8 * plane_bytes indices to `out` (overwriting for the first group of planes, adding
// the higher bits for the others). `planes` consecutive planes of `plane_bytes` each start at
// `data`; `planes` may be up to the bits of an Index (8 for the sprites' bytes, 64 for the
// pictures' words).
template <class Index>
void decode(const std::uint8_t* data, std::size_t plane_bytes, std::size_t planes, Index* out) {
    if (planes == 0) {
        for (std::size_t i = 0; i < 8 * plane_bytes; ++i) out[i] = 0;
        return;
    }
    // Eight planes at a time: each adds its bit to the eight lanes of one 64-bit word.
    for (std::size_t group = 0; group < planes; group += 8) {
        const std::size_t in_group = planes - group < 8 ? planes - group : 8;
        const std::uint8_t* base = data + group * plane_bytes;
        for (std::size_t b = 0; b < plane_bytes; ++b) {
            std::uint64_t lanes = 0;
            for (std::size_t p = 0; p < in_group; ++p)
                lanes |= kSpread[base[p * plane_bytes + b]] << p;
            Index* dst = out + 8 * b;
            if (group == 0) {
                for (unsigned k = 0; k < 8; ++k)
                    dst[k] = static_cast<Index>((lanes >> (8 * k)) & 0xFF);
            } else if constexpr (sizeof(Index) > 1) {
                for (unsigned k = 0; k < 8; ++k) {
                    dst[k] |=
                        static_cast<Index>(static_cast<Index>((lanes >> (8 * k)) & 0xFF) << group);
                }
            }
        }
    }
}

}  // namespace planar
