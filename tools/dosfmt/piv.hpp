#pragma once
// Writer of PIV pictures.

#include <cstdint>
#include <span>
#include <vector>

namespace dosfmt {

// The bit planes of 64000 colour indices (row-major, 320 wide): `planes` planes of 8000
// bytes, plane p holding bit p, the leftmost pixel of each byte in its top bit.
std::vector<std::uint8_t> piv_body(std::span<const std::size_t> pixels, unsigned planes);

// A PIV file: the palette (its length a power of two; the words are written as given, top
// bit included) and the body, LZ77-compressed. With `compressed` false the body is stored
// as literals. Throws std::invalid_argument when the palette length is no power of two or
// the compressed body is longer than a u16.
std::vector<std::uint8_t> write_piv(std::span<const std::uint16_t> palette,
                                    std::span<const std::uint8_t> body, bool compressed = true);

}  // namespace dosfmt
