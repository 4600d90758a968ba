#pragma once
// Terrain files: the header values that bound the walking area, and the scenery pieces
// placed on the encounter's background.
//
// File layout (big-endian): u32 at 0 the compressed length n, then n bytes of LZ77 stream.
// The decompressed body: u16 header record count H; H records of four u16, of which the
// third is the header value; then object records of 6 bytes (kind u8, image index u8, x u16,
// y u16) up to and including the first of kind 0xFF. Kind 0xFE is skipped; kind 3 is a
// piece of the terrain's own scenery sheet, any other kind a piece of "fo2".

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "files/dos_files.hpp"
#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/io_error.hpp"
#include "platform/store/store_fwd.hpp"

namespace files::terrain {

// The logical name of each terrain type's scenery sheet (a PIV picture), by TerrainType.
inline constexpr std::array<std::string_view, 4> TERRAIN_SCENERY_SHEETS = {"fo1", "fo1", "sw1",
                                                                           "wa1"};

struct TerrainObject {
    std::string sheet_name;       // the PIV picture that holds the piece
    std::size_t image_index = 0;  // its cell in that sheet
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    friend bool operator==(const TerrainObject&, const TerrainObject&) = default;
    std::string debug_form() const;
};

struct TerrainFile {
    std::vector<std::uint32_t> header_values;  // the third field of each header record
    std::vector<TerrainObject> objects;        // skipped and end records left out
    TerrainType terrain_type;                  // as the loader was given it

    // Reads a whole terrain file. Errors: the LZ77 decoder's (also for a body that decodes to
    // more than 1 MiB); a corrupt-terrain-file error for a file shorter than 4 bytes or a body
    // too short for its header records; unexpected end of input for an object list without a
    // whole end record.
    static tl::expected<TerrainFile, platform::IoError> read(std::span<const std::uint8_t> file,
                                                             TerrainType terrain_type);

    // The store's loader: the key's name is looked up in the `terrain` map of
    // "/dos_files.ron", whose entry gives the file and the terrain type.
    static tl::expected<platform::store::Loaded<TerrainFile>, LoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);

    friend bool operator==(const TerrainFile&, const TerrainFile&) = default;
};

// The third u16 of each of `count` 8-byte header records; records that `bytes` does not
// hold whole are not read.
std::vector<std::uint32_t> read_header_values(std::size_t count,
                                              std::span<const std::uint8_t> bytes);

// The object records from the start of `bytes` up to the end record.
tl::expected<std::vector<TerrainObject>, platform::IoError> read_objects(
    std::span<const std::uint8_t> bytes, TerrainType terrain_type);

}  // namespace files::terrain
