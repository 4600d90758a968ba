#pragma once
// Writer of terrain files.

#include <cstdint>
#include <span>
#include <vector>

namespace dosfmt {

struct TerrainRecord {
    std::uint8_t kind = 0;  // 0xFF ends the list, 0xFE is skipped, 3 is the terrain's own sheet
    std::uint8_t image_index = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

// The decompressed body: the header records (each value as the third of four u16 fields)
// and the object records exactly as given; no end record is added.
std::vector<std::uint8_t> terrain_body(std::span<const std::uint16_t> header_values,
                                       std::span<const TerrainRecord> records);

// A terrain file around a body: its u32 compressed length and the LZ77 stream.
std::vector<std::uint8_t> write_terrain_file(std::span<const std::uint8_t> body,
                                             bool compressed = true);

// A whole terrain file whose object list ends with an end record.
std::vector<std::uint8_t> write_terrain(std::span<const std::uint16_t> header_values,
                                        std::span<const TerrainRecord> objects);

}  // namespace dosfmt
