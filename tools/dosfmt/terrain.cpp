/*
 * Builds terrain files. terrain_body serialises the header values and object records into a
 * big-endian body. write_terrain_file puts the body's LZ77 stream after its u32 length.
 * write_terrain appends the 0xFF end record and then calls both.
 */
#include "dosfmt/terrain.hpp"

#include "dosfmt/bytes.hpp"
#include "dosfmt/lz77.hpp"

namespace dosfmt {

std::vector<std::uint8_t> terrain_body(std::span<const std::uint16_t> header_values,
                                       std::span<const TerrainRecord> records) {
    std::vector<std::uint8_t> out;
    // Two bytes for the count, 8 per header record and 6 per object record.
    out.reserve(2 + 8 * header_values.size() + 6 * records.size());
    put_u16(out, static_cast<unsigned>(header_values.size()));
    for (std::size_t k = 0; k < header_values.size(); ++k) {
        // Each value is framed as its index, 0xAAAA, the value and 0x5555: value 7 at index 0
        // gives 00 00 AA AA 00 07 55 55.
        put_u16(out, static_cast<unsigned>(k));
        put_u16(out, 0xAAAA);
        put_u16(out, header_values[k]);
        put_u16(out, 0x5555);
    }
    for (const TerrainRecord& r : records) {
        put_u8(out, r.kind);
        put_u8(out, r.image_index);
        put_u16(out, r.x);
        put_u16(out, r.y);
    }
    return out;
}

std::vector<std::uint8_t> write_terrain_file(std::span<const std::uint8_t> body, bool compressed) {
    const std::vector<std::uint8_t> stream = compressed ? lz77::compress(body) : lz77::store(body);
    std::vector<std::uint8_t> out;
    out.reserve(4 + stream.size());
    // The length here is 32-bit, so the u16 limit of the other writers does not apply.
    put_u32(out, static_cast<std::uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<std::uint8_t> write_terrain(std::span<const std::uint16_t> header_values,
                                        std::span<const TerrainRecord> objects) {
    std::vector<TerrainRecord> records(objects.begin(), objects.end());
    // The end record is appended to a copy, so the caller's list keeps no end record.
    records.push_back({0xFF, 0, 0, 0});
    return write_terrain_file(terrain_body(header_values, records));
}

}  // namespace dosfmt
