#pragma once
// Writer of sprite object files (".cel").

#include <cstdint>
#include <span>
#include <vector>

namespace dosfmt {

struct CelHeader {
    std::uint16_t offset = 0;  // of the first plane in the decompressed body
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t plane_mask = 0;
};

struct CelPicture {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t plane_mask = 0x0F;
    // Rounded-up width x height indices, padding columns included.
    std::vector<std::uint8_t> pixels;
};

// The planes of one picture as the file holds them: rows padded to 16-bit words, one plane
// after another, as many planes as the mask gives.
std::vector<std::uint8_t> cel_planes(const CelPicture& picture);

// A file from headers and a decompressed body, as given (for fixtures with shared, odd or
// bad offsets). Throws std::invalid_argument when the compressed body exceeds a u16.
std::vector<std::uint8_t> write_cel_file(std::span<const CelHeader> headers,
                                         std::span<const std::uint8_t> body,
                                         bool compressed = true);

// A file of the pictures, their planes laid out one picture after another.
std::vector<std::uint8_t> write_cel(std::span<const CelPicture> pictures, bool compressed = true);

}  // namespace dosfmt
