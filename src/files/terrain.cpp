/*
 * Decodes terrain files. read takes the u32 compressed length and inflates the rest through lz77
 * with a 1 MiB cap. It then splits the body into the header-record table and the object list
 * behind it. read_header_values and read_objects each get a subspan of that body, so neither sees
 * the leading count word. load fetches the file's bytes through load_from_dos_files, reads them
 * with the entry's terrain type, and rewords the cap error so that it names the file.
 */
#include "files/terrain.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "dos_bytes.hpp"
#include "files/dos_loader.hpp"
#include "lz77.hpp"
#include "platform/debug_form.hpp"

namespace files::terrain {

namespace {

constexpr std::size_t kHeaderRecordBytes = 8;
constexpr std::size_t kObjectRecordBytes = 6;
constexpr std::uint8_t kEnd = 0xFF;
constexpr std::uint8_t kSkip = 0xFE;
constexpr std::uint8_t kOwnSheet = 3;

constexpr std::string_view kCorrupt = "corrupt terrain file";

// The largest decompressed body: room for the most header records a u16 count gives (512 KiB)
// and as much again of scenery pieces (87,382 at the least). A terrain file's u32 length could
// otherwise decode to 16 times the file, with a scenery piece kept for every 6 bytes.
constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;

}  // namespace

std::string TerrainObject::debug_form() const {
    return platform::debug::Struct("TerrainObject")
        .field("sheet_name", sheet_name)
        .field("image_index", image_index)
        .field("x", x)
        .field("y", y)
        .str();
}

std::vector<std::uint32_t> read_header_values(std::size_t count,
                                              std::span<const std::uint8_t> bytes) {
    // Clamps the count to the records held whole, so a short span yields fewer values instead of a
    // read past its end. With 20 bytes and a count of 3, only 2 values are read.
    count = std::min(count, bytes.size() / kHeaderRecordBytes);
    const dos_bytes::Reader records(bytes);
    std::vector<std::uint32_t> values;
    values.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        values.push_back(records.u16(k * kHeaderRecordBytes + 4));
    return values;
}

tl::expected<std::vector<TerrainObject>, platform::IoError> read_objects(
    std::span<const std::uint8_t> bytes, TerrainType terrain_type) {
    std::vector<TerrainObject> objects;
    // No bound of its own: the loop ends only on an end record or when fewer than 6 bytes are
    // left.
    for (std::size_t p = 0;; p += kObjectRecordBytes) {
        // p only grows by 6 after a whole record fit, so p never passes bytes.size() and the
        // subtraction cannot wrap. A remainder of 0 to 5 bytes is an unexpected end.
        if (bytes.size() - p < kObjectRecordBytes) {
            return tl::unexpected(platform::IoError::unexpected_eof());
        }
        const dos_bytes::Reader r(bytes.subspan(p, kObjectRecordBytes));
        const std::uint8_t kind = r.u8(0);
        if (kind == kEnd) return objects;
        // A skip record still consumes six bytes, because continue runs the loop's increment.
        if (kind == kSkip) continue;
        objects.push_back(
            {std::string(kind == kOwnSheet ? TERRAIN_SCENERY_SHEETS[terrain_type] : "fo2"), r.u8(1),
             r.u16(2), r.u16(4)});
    }
}

tl::expected<TerrainFile, platform::IoError> TerrainFile::read(std::span<const std::uint8_t> file,
                                                               TerrainType terrain_type) {
    // Without 4 bytes there is no u32 length to read.
    if (file.size() < 4) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt, fmt::format("file of {} bytes has no length", file.size())));
    }
    const std::uint32_t n = dos_bytes::Reader(file).u32(0);
    // n bounds how much of the input the decoder consumes. Past kMaxBodyBytes of output the
    // decoder fails with the error that load recognizes.
    auto body = lz77::decompress(n, file.subspan(4), kMaxBodyBytes);
    if (!body) return tl::unexpected(body.error());
    // Two bytes are needed for the u16 header count.
    if (body->size() < 2) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt, fmt::format("body of {} bytes has no header count", body->size())));
    }
    const std::size_t count = dos_bytes::Reader(*body).u16(0);
    // count is at most 65535, so tables is at most 524,282 and cannot overflow. With a count of 3,
    // tables is 26 and the objects start at byte 26.
    const std::size_t tables = 2 + kHeaderRecordBytes * count;
    if (body->size() < tables) {
        return tl::unexpected(dos_bytes::corrupt(
            kCorrupt, fmt::format("body of {} bytes is too short for {} header records",
                                  body->size(), count)));
    }
    const std::span<const std::uint8_t> all(*body);
    auto objects = read_objects(all.subspan(tables), terrain_type);
    if (!objects) return tl::unexpected(objects.error());
    // The header records start after the 2-byte count; the size check above guarantees they are
    // whole.
    return TerrainFile{read_header_values(count, all.subspan(2)), std::move(*objects),
                       terrain_type};
}

tl::expected<platform::store::Loaded<TerrainFile>, LoadError> TerrainFile::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store& store,
    platform::framework::Context& ctx) {
    return load_from_dos_files<TerrainFile>(
        key, store, ctx, &Files::terrain,
        [](const Terrain& entry,
           std::vector<std::uint8_t> bytes) -> tl::expected<TerrainFile, LoadError> {
            auto terrain = TerrainFile::read(bytes, entry.terrain);
            // The cap error is recognized by comparing it with output_bound_error built for the
            // same bound. The rewrapped error keeps its kind, and its message becomes the file
            // name, ": " and the decoder's message.
            if (!terrain && terrain.error() == lz77::output_bound_error(kMaxBodyBytes)) {
                // A body past its bound: the message names the file, as the other bounds do.
                return tl::unexpected(LoadError::Io{platform::IoError(
                    terrain.error().kind(),
                    fmt::format("{}: {}", entry.file, terrain.error().message()))});
            }
            // Every other read error passes on unchanged inside LoadError::Io.
            if (!terrain) return tl::unexpected(LoadError::Io{std::move(terrain.error())});
            return std::move(*terrain);
        });
}

}  // namespace files::terrain
