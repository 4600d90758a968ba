/*
 * Tests the objects cel reader, plane_count and the texture atlas against files built by the
 * dosfmt cel writers. A cel file holds image headers, each giving an offset, width, height and
 * plane mask, over a shared compressed body of bit planes. Reading turns each header's planes into
 * one palette index per pixel, over a width padded to a multiple of 16. build_texture_atlas then
 * places the images' padded rectangles into a square of the given side through rect_pack, and
 * to_rgba maps its indices through a palette. Bad offsets, sizes and streams fail with InvalidData
 * or UnexpectedEof.
 */
#include "objects.hpp"

#include <gtest/gtest.h>

#include <random>

#include "dosfmt/cel.hpp"
#include "dosfmt/lz77.hpp"

using Bytes = std::vector<std::uint8_t>;
using dosfmt::CelHeader;
using dosfmt::CelPicture;
using objects::CelImage;
using platform::IoErrorKind;

namespace {

// The indices are random but fit the planes the mask gives: with 4 planes each index is below 16,
// and with none all are 0. (width + 15) & ~15 rounds 20 up to 32.
CelPicture picture(std::uint16_t width, std::uint16_t height, std::uint8_t mask, unsigned seed) {
    std::mt19937 rng(seed);
    CelPicture p{width, height, mask, {}};
    const std::size_t padded = (width + 15u) & ~15u;
    const unsigned planes = objects::plane_count(mask);
    p.pixels.resize(padded * height);
    for (auto& px : p.pixels) px = planes == 0 ? 0 : rng() & ((1u << planes) - 1);
    return p;
}

}  // namespace

// 0x20 and 0x21 both give 2 and 0x80 gives 1, so the count is not simply the number of set bits.
TEST(Objects, PlaneCount) {
    const std::vector<std::pair<std::uint8_t, unsigned>> cases = {
        {0x00, 0}, {0x01, 1}, {0x03, 2}, {0x0F, 4}, {0x20, 2}, {0x21, 2}, {0x80, 1}, {0xFF, 8}};
    for (auto [mask, planes] : cases) EXPECT_EQ(objects::plane_count(mask), planes) << int(mask);
}

// The pictures cover widths of 1, 16, 33 and 320, plus masks 0x00 and 0xFF; an empty list follows
// below.
TEST(Objects, ReadsWhatWasWritten) {
    const std::vector<CelPicture> pictures = {
        picture(20, 3, 0x0F, 1), picture(16, 1, 0x20, 2), picture(1, 7, 0x03, 3),
        picture(33, 5, 0xFF, 4), picture(8, 2, 0x00, 5),  picture(320, 40, 0x0F, 6),
    };
    auto images = objects::read_cel_file(dosfmt::write_cel(pictures));
    ASSERT_TRUE(images.has_value()) << images.error().message();
    ASSERT_EQ(images->size(), pictures.size());
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const CelImage& image = (*images)[k];
        EXPECT_EQ(image.width, pictures[k].width) << k;
        EXPECT_EQ(image.height, pictures[k].height) << k;
        EXPECT_EQ(image.padded_width, (pictures[k].width + 15u) & ~15u) << k;
        EXPECT_EQ(image.pixels, pictures[k].pixels) << k;
    }
    // Width 20, height 3, mask 0x0F: 4 planes of 2 x 2 x 3 bytes, 96 indices.
    EXPECT_EQ(dosfmt::cel_planes(pictures[0]).size(), 4u * 12);
    EXPECT_EQ((*images)[0].pixels.size(), 96u);
    EXPECT_EQ((*images)[0].padded_width, 32u);
    // Mask 0x00: index 0 throughout.
    EXPECT_EQ((*images)[4].pixels, std::vector<std::uint8_t>(16 * 2, 0));

    // An empty picture list still makes a readable file, which holds no images.
    auto none = objects::read_cel_file(dosfmt::write_cel(std::span<const CelPicture>{}));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

// The checks below show that plane k of a 16 x 4 image is 8 bytes (2 per row, 4 rows) at offset 8k
// and holds bit k of each index. So offset 24 gives bit 3 and offset 8 gives bit 1.
TEST(Objects, ImagesShareAndOverlapTheirData) {
    const CelPicture a = picture(16, 4, 0x0F, 9);
    const Bytes body = dosfmt::cel_planes(a);  // 4 planes of 8 bytes
    // The same range twice, and a 1-plane image over a's plane 1, ending at the body's end.
    const std::vector<CelHeader> headers = {
        {0, 16, 4, 0x0F}, {0, 16, 4, 0x0F}, {24, 16, 4, 0x01}, {8, 16, 4, 0x01}};
    auto images = objects::read_cel_file(dosfmt::write_cel_file(headers, body));
    ASSERT_TRUE(images.has_value()) << images.error().message();
    // Two headers over the same range decode to equal images.
    EXPECT_EQ((*images)[0], (*images)[1]);
    EXPECT_EQ((*images)[0].pixels, a.pixels);
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        EXPECT_EQ((*images)[2].pixels[i], (a.pixels[i] >> 3) & 1);
        EXPECT_EQ((*images)[3].pixels[i], (a.pixels[i] >> 1) & 1);
    }
}

TEST(Objects, CorruptFiles) {
    // A 16 x 8 plane is 2 bytes per row times 8 rows, 16 bytes, so four planes fill all 64 bytes.
    const Bytes body(64, 0xAA);  // exactly 4 planes of a 16 x 8 image
    auto file = [&](std::vector<CelHeader> headers) {
        return dosfmt::write_cel_file(headers, body);
    };
    // The file is cut to 25 bytes, too few for the two image headers it lists.
    Bytes short_tables = file({{0, 16, 4, 0x0F}, {0, 16, 4, 0x0F}});
    short_tables.resize(10 + 15);
    Bytes long_stream = file({{0, 16, 4, 0x0F}});
    long_stream[5] = static_cast<std::uint8_t>(long_stream[5] + 1);  // C one past the file
    // This file has no headers and keeps only its first 10 bytes. Byte 5 (the byte long_stream
    // raises to push C past the file) is set to 3 to match the three stream bytes appended: a
    // stream whose first item is a reference.
    Bytes bad_reference = file({});
    bad_reference.resize(10);
    bad_reference[5] = 3;
    bad_reference.insert(bad_reference.end(), {0x80, 0x00, 0x01});
    // Each image is one row taller than the pair of 4096 x 2048 planeless images accepted at the
    // end of this test.
    const std::vector<CelHeader> many_planeless(2, CelHeader{0, 4096, 2049, 0x00});

    struct Case {
        const char* name;
        Bytes file;
        IoErrorKind kind;
    };
    // Offset 33 plus the 32 bytes of four 16 x 4 planes ends at 65, past the 64-byte body. A
    // planeless image still has its offset checked, and a width or height of 0 is rejected.
    const std::vector<Case> cases = {
        {"empty file", {}, IoErrorKind::InvalidData},
        {"five bytes", {0, 1, 0, 0, 0}, IoErrorKind::InvalidData},
        {"image headers cut short", short_tables, IoErrorKind::InvalidData},
        {"planes one byte past the body", file({{33, 16, 4, 0x0F}}), IoErrorKind::InvalidData},
        {"offset past the body", file({{65, 16, 4, 0x01}}), IoErrorKind::InvalidData},
        {"planeless image with its offset past the body", file({{65, 16, 4, 0x00}}),
         IoErrorKind::InvalidData},
        {"width 0", file({{0, 0, 4, 0x0F}}), IoErrorKind::InvalidData},
        {"height 0", file({{0, 16, 0, 0x0F}}), IoErrorKind::InvalidData},
        {"planeless images larger than any atlas", file(many_planeless), IoErrorKind::InvalidData},
        {"one planeless image of 65535 x 65535", file({{0, 65535, 65535, 0x00}}),
         IoErrorKind::InvalidData},
        {"stream longer than the file", long_stream, IoErrorKind::UnexpectedEof},
        {"stream with a bad reference", bad_reference, IoErrorKind::InvalidData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto images = objects::read_cel_file(c.file);
        EXPECT_FALSE(images.has_value()) << c.name;
        if (images.has_value()) continue;
        EXPECT_EQ(images.error().kind(), c.kind) << c.name << ": " << images.error().message();
    }
    // The boundary cases just inside.
    EXPECT_TRUE(
        objects::read_cel_file(file({{0, 16, 8, 0x0F}, {32, 16, 4, 0x0F}, {64, 16, 4, 0x00}}))
            .has_value());
    // Just inside the limits: planes that end exactly at byte 64, a planeless image at offset 64,
    // and two planeless 4096 x 2048 images, 2^24 pixels in all.
    EXPECT_TRUE(
        objects::read_cel_file(file(std::vector<CelHeader>(2, {0, 4096, 2048, 0x00}))).has_value());
}

// Each 10-byte header gives big-endian 16-bit offset, width and height at bytes 2, 4 and 6, and
// the mask at byte 9; bytes 0, 1 and 8 (0xFF, 0xFF, 0xEE here) do not reach the result. Twenty
// bytes hold two headers, so asking for three fails.
TEST(Objects, ImageHeadersAreReadFieldByField) {
    const Bytes bytes = {0xFF, 0xFF, 0x01, 0x02, 0x00, 0x14, 0x00, 0x03, 0xEE, 0x0F,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20};
    auto headers = objects::read_image_headers(2, bytes);
    ASSERT_TRUE(headers.has_value());
    EXPECT_EQ((*headers)[0], (objects::CelImageHeader{0x0102, 20, 3, 0x0F}));
    EXPECT_EQ((*headers)[1], (objects::CelImageHeader{0, 1, 1, 0x20}));
    EXPECT_FALSE(objects::read_image_headers(3, bytes).has_value());
}

namespace {

// Round-trips the pictures through a cel file; value() throws if reading fails.
std::vector<CelImage> images_of(std::vector<CelPicture> pictures) {
    return objects::read_cel_file(dosfmt::write_cel(pictures)).value();
}

}  // namespace

// The padded sizes are 32, 16, 48 and 16 for widths 20, 16, 40 and 5, while image_widths keeps the
// unpadded widths.
TEST(TextureAtlas, PacksImagesInOrder) {
    const auto images = images_of({picture(20, 3, 0x0F, 11), picture(16, 16, 0x03, 12),
                                   picture(40, 9, 0xFF, 13), picture(5, 30, 0x01, 14)});
    auto atlas = objects::build_texture_atlas(images, 64);
    ASSERT_TRUE(atlas.has_value());
    EXPECT_EQ(atlas->width, 64u);
    EXPECT_EQ(atlas->height, 64u);
    EXPECT_EQ(atlas->texture_size, 64);
    EXPECT_EQ(atlas->image_widths, (std::vector<std::int32_t>{20, 16, 40, 5}));

    // The rectangles are the packer's, for the padded sizes in file order.
    const std::vector<platform::rect_pack::Size> sizes = {{32, 3}, {16, 16}, {48, 9}, {16, 30}};
    // The rectangles are compared against pack_all's result for the same side and sizes rather
    // than against fixed positions.
    EXPECT_EQ(atlas->rects, platform::rect_pack::pack_all(64, sizes).value());

    // Each image, padding columns included, lies in its rectangle; everything else is 0.
    std::vector<bool> covered(64 * 64, false);
    for (std::size_t k = 0; k < images.size(); ++k) {
        const objects::Rect& r = atlas->rects[k];
        for (std::size_t row = 0; row < images[k].height; ++row) {
            for (std::size_t col = 0; col < images[k].padded_width; ++col) {
                // The atlas is row-major with a stride equal to the side, 64.
                const std::size_t at = (r.y + row) * 64 + r.x + col;
                EXPECT_EQ(atlas->pixels[at], images[k].pixels[row * images[k].padded_width + col]);
                covered[at] = true;
            }
        }
    }
    for (std::size_t at = 0; at < covered.size(); ++at) {
        if (!covered[at]) {
            EXPECT_EQ(atlas->pixels[at], 0u) << at;
        }
    }
}

// Four 16 x 16 images fill a side of 32 exactly, placed left to right and then down. Anything that
// does not fit reports TextureSizeTooSmall carrying the side that was tried.
TEST(TextureAtlas, SideTooSmall) {
    const auto four = images_of(std::vector<CelPicture>(4, picture(16, 16, 0x0F, 1)));
    auto full = objects::build_texture_atlas(four, 32);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->rects,
              (std::vector<objects::Rect>{
                  {0, 0, 16, 16}, {16, 0, 16, 16}, {0, 16, 16, 16}, {16, 16, 16, 16}}));
    auto five = four;
    five.push_back(four[0]);
    struct Case {
        const char* name;
        std::vector<CelImage> images;
        std::int32_t side;
    };
    // A negative side fails even with no images, while side 16 with no images succeeds below. A
    // 33-pixel width pads to 48, which is over 32.
    const std::vector<Case> cases = {
        {"a fifth image", five, 32},
        {"side 0", four, 0},
        {"negative side", {}, -1},
        {"wider than the side", images_of({picture(33, 1, 0x01, 2)}), 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto atlas = objects::build_texture_atlas(c.images, c.side);
        EXPECT_FALSE(atlas.has_value()) << c.name;
        if (atlas.has_value()) continue;
        EXPECT_EQ(atlas.error(), objects::TextureSizeTooSmall{c.side}) << c.name;
    }
    EXPECT_EQ(objects::TextureSizeTooSmall{256}.debug_form(),
              "TextureSizeTooSmall { texture_size: 256 }");
    EXPECT_EQ(objects::TextureSizeTooSmall{256}.message(),
              "Increase texture size 256 to the next power of 2");

    // An empty atlas is still side x side, 256 pixels, all 0.
    auto empty = objects::build_texture_atlas({}, 16);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->pixels, std::vector<std::uint8_t>(256, 0));
    EXPECT_TRUE(empty->rects.empty());
    EXPECT_TRUE(empty->image_widths.empty());
}

// Here each 4-bit component comes out times 16, so 0x0123 gives 16, 32, 48. Index 0 gets alpha 0,
// and indices 1 and 2 get 255.
TEST(TextureAtlas, ToRgba) {
    objects::TextureAtlas atlas;
    atlas.width = atlas.height = 2;
    atlas.pixels = {0, 1, 2, 1};
    const std::vector<piv::Rgba> palette =
        piv::palette_to_rgba(std::vector<std::uint16_t>{0x0123, 0x0F00, 0x000F});
    EXPECT_EQ(atlas.to_rgba(palette),
              (Bytes{16, 32, 48, 0, 240, 0, 0, 255, 0, 0, 240, 255, 240, 0, 0, 255}));
}

// Index 16 with a 16-colour palette is one past the end, so to_rgba ends the process with exit
// code 101 and a message that names the palette size.
TEST(TextureAtlasDeathTest, IndexPastThePaletteIsFatal) {
    objects::TextureAtlas atlas;
    atlas.width = atlas.height = 1;
    atlas.pixels = {16};
    const std::vector<piv::Rgba> palette(16);
    EXPECT_EXIT(atlas.to_rgba(palette), testing::ExitedWithCode(101),
                "^Palette doesn't contain enough colours 16\n$");
}
