/*
 * Tests TerrainFile::read against files built by the dosfmt terrain writers: a compressed body of
 * header values and object records, read for a given TerrainType. Each kept record becomes a
 * TerrainObject whose sheet name depends on the record's first field and the terrain type. Some
 * records yield no object, and an 0xFF end record closes the list. Corrupt files must fail with
 * the IoErrorKind each case names.
 */
#include "files/terrain.hpp"

#include <gtest/gtest.h>

#include "dosfmt/lz77.hpp"
#include "dosfmt/terrain.hpp"

using Bytes = std::vector<std::uint8_t>;
using dosfmt::TerrainRecord;
using files::TerrainType;
using files::terrain::TerrainFile;
using files::terrain::TerrainObject;
using platform::IoErrorKind;

namespace {
// Appends b to a copy of a; used below to pad a body past the size limit.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST(Terrain, ReadsWhatWasWritten) {
    // The header values are written as 16-bit values and come back widened into the 32-bit
    // header_values.
    const std::vector<std::uint16_t> header = {150, 170, 160};
    const std::vector<TerrainRecord> objects = {
        {3, 0, 10, 20}, {0xFE, 9, 9, 9}, {7, 255, 65535, 65535}, {0, 1, 0, 0}};
    auto terrain =
        TerrainFile::read(dosfmt::write_terrain(header, objects), TerrainType::Swampland);
    ASSERT_TRUE(terrain.has_value()) << terrain.error().message();
    EXPECT_EQ(terrain->header_values, (std::vector<std::uint32_t>{150, 170, 160}));
    // The 0xFE record yields no object, so four records give three objects; ids 7 and 0 both map
    // to fo2 in Swampland, while id 3 maps to that terrain's own sheet, sw1.
    EXPECT_EQ(terrain->objects,
              (std::vector<TerrainObject>{
                  {"sw1", 0, 10, 20}, {"fo2", 255, 65535, 65535}, {"fo2", 1, 0, 0}}));
    EXPECT_EQ(terrain->terrain_type, TerrainType::Swampland);
}

// Record id 3 names the terrain's own sheet: Grassland and Forest share fo1, and Swampland and
// Wasteland each have their own.
TEST(Terrain, OwnSheetByTerrainType) {
    const std::vector<std::pair<TerrainType, std::string>> cases = {
        {TerrainType::Grassland, "fo1"},
        {TerrainType::Forest, "fo1"},
        {TerrainType::Swampland, "sw1"},
        {TerrainType::Wasteland, "wa1"}};
    const std::vector<TerrainRecord> objects = {{3, 4, 1, 2}};
    for (const auto& [type, sheet] : cases) {
        SCOPED_TRACE(std::string(type.name()));
        auto terrain = TerrainFile::read(dosfmt::write_terrain({}, objects), type);
        EXPECT_TRUE(terrain.has_value());
        // Using continue rather than ASSERT keeps the loop checking the remaining terrain types
        // after one of them fails.
        if (!terrain.has_value()) continue;
        EXPECT_TRUE(terrain->header_values.empty());
        EXPECT_EQ(terrain->objects.size(), 1u);
        if (terrain->objects.size() != 1u) continue;
        EXPECT_EQ(terrain->objects[0].sheet_name, sheet) << type.name();
    }
}

TEST(Terrain, NothingAfterTheEndRecordIsRead) {
    // Further records, then a cut-off one: the end record stops the list before them.
    Bytes body = dosfmt::terrain_body(
        {}, std::vector<TerrainRecord>{{5, 1, 2, 3}, {0xFF, 0, 0, 0}, {5, 9, 9, 9}});
    body.push_back(0x05);
    auto terrain = TerrainFile::read(dosfmt::write_terrain_file(body), TerrainType::Forest);
    ASSERT_TRUE(terrain.has_value()) << terrain.error().message();
    // In Forest, id 5 maps to fo2, and only the record before the end record appears.
    EXPECT_EQ(terrain->objects, (std::vector<TerrainObject>{{"fo2", 1, 2, 3}}));
}

TEST(Terrain, CorruptFiles) {
    auto with_body = [](Bytes body) { return dosfmt::write_terrain_file(body); };
    Bytes short_end = dosfmt::terrain_body({}, std::vector<TerrainRecord>{{5, 1, 2, 3}});
    short_end.insert(short_end.end(), {0xFF, 0, 0, 0});  // the end record cut to four bytes
    Bytes long_length = dosfmt::write_terrain({}, {});
    // Raising byte 3 by one makes the stored compressed length claim one byte more than the file
    // holds.
    long_length[3] = static_cast<std::uint8_t>(long_length[3] + 1);
    struct Case {
        const char* name;
        Bytes file;
        IoErrorKind kind;
    };
    // The kinds split by cause: a file or body too short for its fixed parts, a bad stream, or a
    // body over the limit is InvalidData; a record list that runs out before its end record is
    // UnexpectedEof. In the last case, (1 << 20) - 7 zeros make the body one byte over 1 MiB,
    // because the body with an empty header and one end record is 8 bytes.
    const std::vector<Case> cases = {
        {"empty file", {}, IoErrorKind::InvalidData},
        {"three bytes", {0, 0, 0}, IoErrorKind::InvalidData},
        {"empty body", with_body({}), IoErrorKind::InvalidData},
        {"body of one byte", with_body({0}), IoErrorKind::InvalidData},
        {"header records cut short", with_body({0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         IoErrorKind::InvalidData},
        {"no end record",
         with_body(dosfmt::terrain_body(std::vector<std::uint16_t>{100},
                                        std::vector<TerrainRecord>{{5, 1, 2, 3}})),
         IoErrorKind::UnexpectedEof},
        {"end record cut short", with_body(short_end), IoErrorKind::UnexpectedEof},
        {"no object records at all", with_body({0, 0}), IoErrorKind::UnexpectedEof},
        {"compressed length past the file", long_length, IoErrorKind::UnexpectedEof},
        {"stream with a bad reference", {0, 0, 0, 3, 0x80, 0x00, 0x01}, IoErrorKind::InvalidData},
        // A whole file, but its body decodes past the 1 MiB a terrain body may have.
        {"body of 1 MiB and a byte",
         with_body(cat(dosfmt::terrain_body({}, std::vector<TerrainRecord>{{0xFF, 0, 0, 0}}),
                       Bytes((std::size_t{1} << 20) - 7, 0))),
         IoErrorKind::InvalidData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reads as Grassland; only the failure and its kind are checked.
        auto terrain = TerrainFile::read(c.file, TerrainType::Grassland);
        EXPECT_FALSE(terrain.has_value()) << c.name;
        if (terrain.has_value()) continue;
        EXPECT_EQ(terrain.error().kind(), c.kind) << c.name << ": " << terrain.error().message();
    }
}

// name() and debug_form() of a TerrainType both give the bare enumerator name; TerrainObject's
// debug_form quotes sheet_name and lists image_index, x and y after it.
TEST(Terrain, TypeNamesAndForms) {
    EXPECT_EQ(TerrainType(TerrainType::Wasteland).name(), "Wasteland");
    EXPECT_EQ(TerrainType(TerrainType::Grassland).debug_form(), "Grassland");
    EXPECT_EQ(TerrainObject({"fo1", 2, 3, 4}).debug_form(),
              "TerrainObject { sheet_name: \"fo1\", image_index: 2, x: 3, y: 4 }");
}
