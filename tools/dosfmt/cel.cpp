/*
 * Builds sprite object files. cel_planes turns one picture's colour indices into bit planes.
 * write_cel lays each picture's planes end to end and records where each one starts.
 * write_cel_file wraps the headers and that body into a file whose body is either LZ77-compressed
 * or stored as literals. The picture count and the stream length must each fit a u16 field.
 */
#include "dosfmt/cel.hpp"

#include <bit>
#include <stdexcept>

#include "dosfmt/bytes.hpp"
#include "dosfmt/lz77.hpp"

namespace dosfmt {

std::vector<std::uint8_t> cel_planes(const CelPicture& picture) {
    // Width rounded up to a multiple of 16: 17 becomes 32 and 16 stays 16. pixels must already
    // hold this padded width times the height.
    const std::size_t padded = (std::size_t{picture.width} + 15) & ~std::size_t{15};
    const std::size_t count = padded * picture.height;
    if (picture.pixels.size() != count) throw std::invalid_argument("cel picture pixel count");
    // Mask 0x20 gives two planes; any other mask gives one plane per set bit, so 0x0F gives 4.
    const unsigned planes =
        picture.plane_mask == 0x20 ? 2u : static_cast<unsigned>(std::popcount(picture.plane_mask));
    // count is a multiple of 16, so each plane is exactly count / 8 bytes, one bit per pixel.
    const std::size_t plane_bytes = count / 8;
    std::vector<std::uint8_t> out(planes * plane_bytes, 0);
    for (unsigned p = 0; p < planes; ++p) {
        for (std::size_t i = 0; i < count; ++i) {
            if ((picture.pixels[i] >> p) & 1) {
                // Pixel i sets bit 7 - i % 8 of byte i / 8 in plane p, so pixel 9 sets 0x40 of
                // byte 1.
                out[p * plane_bytes + i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> write_cel_file(std::span<const CelHeader> headers,
                                         std::span<const std::uint8_t> body, bool compressed) {
    const std::vector<std::uint8_t> stream = compressed ? lz77::compress(body) : lz77::store(body);
    if (stream.size() > 0xFFFF || headers.size() > 0xFFFF) {
        throw std::invalid_argument("cel file too large for its u16 fields");
    }
    std::vector<std::uint8_t> out;
    // File header: the picture count, a zero word, the stream length and a zero u32, which makes
    // 10 bytes before the picture headers.
    put_u16(out, static_cast<unsigned>(headers.size()));
    put_u16(out, 0);
    put_u16(out, static_cast<unsigned>(stream.size()));
    put_u32(out, 0);
    for (const CelHeader& h : headers) {
        // Each picture header is 10 bytes: a zero word, the offset, width, height, a zero byte and
        // the mask.
        put_u16(out, 0);
        put_u16(out, h.offset);
        put_u16(out, h.width);
        put_u16(out, h.height);
        put_u8(out, 0);
        put_u8(out, h.plane_mask);
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<std::uint8_t> write_cel(std::span<const CelPicture> pictures, bool compressed) {
    std::vector<CelHeader> headers;
    std::vector<std::uint8_t> body;
    for (const CelPicture& picture : pictures) {
        // Checked before each picture, since the stored offset is where that picture starts; the
        // last picture may run past 0xFFFF.
        if (body.size() > 0xFFFF) throw std::invalid_argument("cel body offset past a u16");
        headers.push_back({static_cast<std::uint16_t>(body.size()), picture.width, picture.height,
                           picture.plane_mask});
        const auto planes = cel_planes(picture);
        body.insert(body.end(), planes.begin(), planes.end());
    }
    return write_cel_file(headers, body, compressed);
}

}  // namespace dosfmt
