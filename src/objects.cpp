/*
 * Turns sprite files into images and packs those images into texture atlases. read_cel_file checks
 * the file header and reads the image headers. It then decompresses the LZ77 body and bounds the
 * pixel total of all the images. Only after that does it decode each image from its planes.
 * build_texture_atlas places the images in list order into one square of colour indices.
 * load_from_dos_files chains the steps: it checks the side against the context, reads the file,
 * builds the atlas and wraps each error into a LoadError. to_rgba turns an atlas's indices into
 * colour bytes.
 */
#include "objects.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <climits>

#include "files/dos_loader.hpp"
#include "lz77.hpp"
#include "planar.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"

namespace objects {

namespace {

// The image headers begin at offset 10, just past the file header.
constexpr std::size_t kFileHeaderBytes = 10;
constexpr std::size_t kImageHeaderBytes = 10;

platform::IoError corrupt(std::string what) {
    return platform::IoError::corrupt("corrupt sprite file: " + what);
}

// Reads a big-endian word; the bytes 0x01 0x40 give 320.
std::size_t be16(const std::uint8_t* p) { return (std::size_t{p[0]} << 8) | p[1]; }

}  // namespace

// A mask of 0x20 has one set bit but counts as 2 planes; any other mask counts its set bits, so
// 0x0F gives 4.
unsigned plane_count(std::uint8_t plane_mask) {
    return plane_mask == 0x20 ? 2u : static_cast<unsigned>(std::popcount(plane_mask));
}

tl::expected<std::vector<CelImageHeader>, platform::IoError> read_image_headers(
    std::size_t count, std::span<const std::uint8_t> bytes) {
    // Dividing rather than multiplying count by 10 cannot overflow; 25 bytes hold 2 headers, so a
    // count of 3 fails.
    if (bytes.size() / kImageHeaderBytes < count) {
        return tl::unexpected(
            corrupt(fmt::format("{} bytes cannot hold {} image headers", bytes.size(), count)));
    }
    std::vector<CelImageHeader> headers;
    headers.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t* h = bytes.data() + k * kImageHeaderBytes;
        // Bytes 0, 1 and 8 of each header are not read.
        headers.push_back({be16(h + 2), be16(h + 4), be16(h + 6), h[9]});
    }
    return headers;
}

tl::expected<CelImage, platform::IoError> decode_planar_image(const CelImageHeader& header,
                                                              std::span<const std::uint8_t> body) {
    // A zero side would give an image of no pixels, so it is refused.
    if (header.width == 0 || header.height == 0) {
        return tl::unexpected(
            corrupt(fmt::format("image of {} x {} pixels", header.width, header.height)));
    }
    // Bounded before multiplying, so that no product below overflows.
    if (header.width > kMaxImagePixels || header.height > kMaxImagePixels ||
        ((header.width + 15) & ~std::size_t{15}) * header.height > kMaxImagePixels) {
        return tl::unexpected(corrupt(fmt::format("image of {} x {} pixels is larger than {}",
                                                  header.width, header.height, kMaxImagePixels)));
    }
    // For a width of 20: padded_width is 32, so each row is 4 bytes of a plane, and a height of 10
    // gives plane_bytes 40.
    const std::size_t padded_width = (header.width + 15) & ~std::size_t{15};
    const std::size_t plane_bytes = padded_width / 8 * header.height;
    // A mask of 0 gives no planes, and only the offset check below then applies to it.
    const std::size_t planes = plane_count(header.plane_mask);
    // The range [offset, offset + planes x plane_bytes) must lie within the body; an image
    // without planes still needs its offset inside.
    if (header.offset > body.size() ||
        (planes != 0 && (body.size() - header.offset) / planes < plane_bytes)) {
        return tl::unexpected(
            corrupt(fmt::format("image planes at {} to {} lie past the body of {} bytes",
                                header.offset, header.offset + planes * plane_bytes, body.size())));
    }
    CelImage image;
    image.padded_width = padded_width;
    image.height = header.height;
    image.width = header.width;
    // There is one index per pixel, padding columns included, so each row holds padded_width
    // entries.
    image.pixels.resize(padded_width * header.height);
    // The planes are read back to back from the image's offset, each plane_bytes long.
    planar::decode(body.data() + header.offset, plane_bytes, planes, image.pixels.data());
    return image;
}

tl::expected<std::vector<CelImage>, platform::IoError> read_cel_file(
    std::span<const std::uint8_t> file) {
    // Six bytes cover the count at 0 and the compressed length at 4; the full tables are checked
    // next.
    if (file.size() < 6) {
        return tl::unexpected(corrupt(fmt::format("file of {} bytes has no header", file.size())));
    }
    const std::size_t count = be16(file.data());
    const std::uint32_t compressed = static_cast<std::uint32_t>(be16(file.data() + 4));
    // With a count of 3 the tables end at 40, and the LZ77 stream starts there; count is at most
    // 65535, so this sum cannot overflow.
    const std::size_t tables = kFileHeaderBytes + kImageHeaderBytes * count;
    if (file.size() < tables) {
        return tl::unexpected(corrupt(
            fmt::format("file of {} bytes is too short for {} image headers", file.size(), count)));
    }
    auto headers =
        read_image_headers(count, file.subspan(kFileHeaderBytes, tables - kFileHeaderBytes));
    if (!headers) return tl::unexpected(headers.error());
    // The span runs to the end of the file; the decoder stops at the compressed length read from
    // the header.
    auto body = lz77::decompress(compressed, file.subspan(tables));
    if (!body) return tl::unexpected(body.error());

    // Every size is checked before any image is decoded: headers read from a file hold u16
    // sizes, so these products cannot overflow.
    std::size_t total = 0;
    for (const CelImageHeader& header : *headers) {
        // Each image is counted at its padded size: a 20 x 10 image adds 320.
        total += ((header.width + 15) & ~std::size_t{15}) * header.height;
    }
    if (total > kMaxImagePixels) {
        return tl::unexpected(corrupt(
            fmt::format("images of {} pixels together, more than {}", total, kMaxImagePixels)));
    }
    std::vector<CelImage> images;
    images.reserve(count);
    for (const CelImageHeader& header : *headers) {
        // Every image is decoded against the same body, so two headers may point at the same
        // planes.
        auto image = decode_planar_image(header, *body);
        // The first failing image ends the read, and the images already decoded are dropped.
        if (!image) return tl::unexpected(image.error());
        images.push_back(std::move(*image));
    }
    return images;
}

void refuse_oversized_texture(std::string_view sheet, std::int32_t texture_size,
                              const platform::framework::Context& ctx) {
    // An oversized side ends the program instead of returning an error; a side equal to the
    // largest passes.
    const std::int32_t largest = ctx.max_texture_side();
    if (texture_size > largest) {
        platform::fatal(fmt::format(
            "the sprite sheet {} asks for texture_size {}, larger than the largest texture side {}",
            platform::debug::quote(sheet), texture_size, largest));
    }
}

tl::expected<TextureAtlas, TextureSizeTooSmall> build_texture_atlas(
    const std::vector<CelImage>& images, std::int32_t texture_size) {
    // A negative side holds nothing, not even an empty atlas.
    if (texture_size < 0) return tl::unexpected(TextureSizeTooSmall{texture_size});
    // A side of 0 makes an empty atlas, and any image then has to be placed by the packer within
    // it.
    const std::size_t side = static_cast<std::size_t>(texture_size);

    TextureAtlas atlas;
    atlas.width = side;
    atlas.height = side;
    atlas.texture_size = texture_size;
    // Index 0 fills every spot that no image covers.
    atlas.pixels.assign(side * side, 0);
    atlas.rects.reserve(images.size());
    atlas.image_widths.reserve(images.size());

    // The packer places images in list order; the first one it cannot place fails the whole atlas
    // with the side that was asked for.
    platform::rect_pack::Packer packer(texture_size);
    for (const CelImage& image : images) {
        // read_cel_file never makes such an image; one built by hand is a fault of its maker.
        if (image.pixels.size() != image.padded_width * image.height) {
            platform::fatal(fmt::format("an image of {} x {} pixels holds {} indices",
                                        image.padded_width, image.height, image.pixels.size()));
        }
        // Sizes past an i32 cannot fit any side.
        if (image.padded_width > std::size_t{INT32_MAX} || image.height > std::size_t{INT32_MAX}) {
            return tl::unexpected(TextureSizeTooSmall{texture_size});
        }
        const auto placed = packer.pack(static_cast<std::int32_t>(image.padded_width),
                                        static_cast<std::int32_t>(image.height));
        if (!placed) return tl::unexpected(TextureSizeTooSmall{texture_size});
        const std::size_t x = static_cast<std::size_t>(placed->x);
        const std::size_t y = static_cast<std::size_t>(placed->y);
        // Row r of the image lands in atlas row y + r at column x: for an image at (32, 16) in a
        // side of 256, row 0 starts at index 4128.
        for (std::size_t r = 0; r < image.height; ++r) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(r * image.padded_width),
                        image.padded_width,
                        atlas.pixels.begin() + static_cast<std::ptrdiff_t>((y + r) * side + x));
        }
        // The rect's w is the padded width, so the true width is kept beside it at the same
        // position.
        atlas.rects.push_back(*placed);
        atlas.image_widths.push_back(static_cast<std::int32_t>(image.width));
    }
    return atlas;
}

tl::expected<platform::store::Loaded<TextureAtlas>, files::LoadError>
TextureAtlas::load_from_dos_files(platform::store::ResourceKey key, platform::store::Store& store,
                                  platform::framework::Context& ctx) {
    return files::load_from_dos_files<TextureAtlas>(
        key, store, ctx, &files::Files::objects,
        [&](const files::TextureAtlasFile& entry,
            std::vector<std::uint8_t> bytes) -> tl::expected<TextureAtlas, files::LoadError> {
            // Here the side is checked before the file is parsed, so an oversized side stops the
            // program even for a file that is unreadable.
            refuse_oversized_texture(key.text(), entry.texture_size, ctx);
            auto images = read_cel_file(bytes);
            // A reader error is wrapped as an Io load error, and an error from the packer is
            // wrapped as a too-small side.
            if (!images) return tl::unexpected(files::LoadError::Io{std::move(images.error())});
            auto atlas = build_texture_atlas(*images, entry.texture_size);
            if (!atlas) return tl::unexpected(files::LoadError::TextureSizeTooSmall{atlas.error()});
            return std::move(*atlas);
        });
}

std::vector<std::uint8_t> TextureAtlas::to_rgba(std::span<const piv::Rgba> palette) const {
    // There are four bytes per index, in the palette's channel order.
    std::vector<std::uint8_t> out(pixels.size() * 4);
    std::uint8_t* dst = out.data();
    for (std::size_t index : pixels) {
        // The check runs for each pixel, so the first out-of-range index ends the program.
        if (index >= palette.size()) {
            platform::fatal(fmt::format("Palette doesn't contain enough colours {}", index));
        }
        const piv::Rgba& c = palette[index];
        dst[0] = c[0], dst[1] = c[1], dst[2] = c[2], dst[3] = c[3];
        dst += 4;
    }
    return out;
}

}  // namespace objects
