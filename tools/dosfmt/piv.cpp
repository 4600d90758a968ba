/*
 * Builds PIV pictures. piv_body splits 64000 colour indices into bit planes of 8000 bytes each.
 * write_piv puts a header and the palette before the LZ77 stream of a body. The header is a zero
 * byte, the palette's power-of-two exponent, a zero word and the stream length.
 */
#include "dosfmt/piv.hpp"

#include <stdexcept>

#include "dosfmt/bytes.hpp"
#include "dosfmt/lz77.hpp"

namespace dosfmt {

std::vector<std::uint8_t> piv_body(std::span<const std::size_t> pixels, unsigned planes) {
    constexpr std::size_t kPixels = 64000;
    constexpr std::size_t kPlane = kPixels / 8;
    if (pixels.size() != kPixels) throw std::invalid_argument("a PIV picture has 64000 pixels");
    std::vector<std::uint8_t> body(std::size_t{planes} * kPlane, 0);
    for (unsigned p = 0; p < planes; ++p) {
        for (std::size_t i = 0; i < kPixels; ++i) {
            // Only the low `planes` bits of each index are written, so with 4 planes an index of
            // 17 is drawn as 1.
            if ((pixels[i] >> p) & 1)
                body[p * kPlane + i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
    }
    return body;
}

std::vector<std::uint8_t> write_piv(std::span<const std::uint16_t> palette,
                                    std::span<const std::uint8_t> body, bool compressed) {
    unsigned exponent = 0;
    while ((std::size_t{1} << exponent) < palette.size()) ++exponent;
    if ((std::size_t{1} << exponent) != palette.size()) {
        throw std::invalid_argument("PIV palette length must be a power of two");
    }
    const std::vector<std::uint8_t> stream = compressed ? lz77::compress(body) : lz77::store(body);
    if (stream.size() > 0xFFFF) throw std::invalid_argument("PIV body too long for its u16 length");

    std::vector<std::uint8_t> out;
    put_u8(out, 0);
    put_u8(out, exponent);
    put_u16(out, 0);
    put_u16(out, static_cast<unsigned>(stream.size()));
    for (std::uint16_t w : palette) put_u16(out, w);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace dosfmt
