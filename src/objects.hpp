#pragma once
// Sprite object files (".cel") and the texture atlases packed from them.
//
// A sprite has at most 8 planes, so its colour indices, and an atlas's, are bytes.
//
// File layout (big-endian): u16 at 0 the image count N; u16 at 4 the compressed length C;
// N image headers of 10 bytes from offset 10; then C bytes of LZ77 stream. A header holds
// at 2 the data offset of the image's first plane in the decompressed body, at 4 the width,
// at 6 the height and at 9 the plane mask. Rows are padded to whole 16-bit words; the planes
// of an image lie one after another, plane p giving bit p of each pixel.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "files/error_fwd.hpp"
#include "objects_error.hpp"
#include "piv.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/io_error.hpp"
#include "platform/rect_pack.hpp"
#include "platform/store/store_fwd.hpp"

namespace objects {

struct CelImageHeader {
    std::size_t offset = 0;  // where the first plane begins in the decompressed body
    std::size_t width = 0;
    std::size_t height = 0;
    std::uint8_t plane_mask = 0;

    friend bool operator==(const CelImageHeader&, const CelImageHeader&) = default;
};

struct CelImage {
    std::size_t padded_width = 0;  // width rounded up to a multiple of 16
    std::size_t height = 0;
    std::vector<std::uint8_t> pixels;  // padded_width x height colour indices, row-major
    std::size_t width = 0;             // the true width

    friend bool operator==(const CelImage&, const CelImage&) = default;
};

// Where an image lies in an atlas: x, y, and w x h (w the padded width).
using Rect = platform::rect_pack::Rect;

class TextureAtlas {
public:
    std::size_t width = 0;             // the side
    std::size_t height = 0;            // the side
    std::vector<std::uint8_t> pixels;  // width x height colour indices; 0 where no image lies
    std::int32_t texture_size = 0;
    std::vector<Rect> rects;                 // per image in file order; w is the padded width
    std::vector<std::int32_t> image_widths;  // per image in file order, the true width

    // RGBA bytes of the whole atlas through `palette`. An index past the palette stops
    // the program.
    std::vector<std::uint8_t> to_rgba(std::span<const piv::Rgba> palette) const;

    // The store's two loaders, built with the loaders (files/format_loaders.cpp, manager.cpp):
    // their callers include files/error.hpp and platform/store/store.hpp. They share one cache
    // entry per name, and the first to run for a name provides its atlas. Through the `objects` map
    // of "/dos_files.ron", whose entry gives the file and the side.
    static tl::expected<platform::store::Loaded<TextureAtlas>, files::LoadError>
    load_from_dos_files(platform::store::ResourceKey key, platform::store::Store& store,
                        platform::framework::Context& ctx);
    // Through objects -> name -> file and texture_size of "/files.yaml" (in manager.cpp).
    static tl::expected<platform::store::Loaded<TextureAtlas>, files::YamlLoadError>
    load_from_files_yaml(platform::store::ResourceKey key, platform::store::Store& store,
                         platform::framework::Context& ctx);

    friend bool operator==(const TextureAtlas&, const TextureAtlas&) = default;
};

// The number of planes a header's mask gives: 2 for 0x20, else its number of set bits.
unsigned plane_count(std::uint8_t plane_mask);

// Reads a whole sprite file into its images, in header order. Errors: the LZ77 decoder's,
// and a corrupt-sprite-file error for a file too short for its header or image headers, an
// image of width or height 0 or whose planes reach past the body, and images that together
// have more pixels than a 4096 x 4096 atlas holds (kMaxImagePixels).
tl::expected<std::vector<CelImage>, platform::IoError> read_cel_file(
    std::span<const std::uint8_t> file);

// `count` headers from `bytes`, which must hold count x 10 bytes.
tl::expected<std::vector<CelImageHeader>, platform::IoError> read_image_headers(
    std::size_t count, std::span<const std::uint8_t> bytes);

// One image from the decompressed body; its planes must lie within the body.
tl::expected<CelImage, platform::IoError> decode_planar_image(const CelImageHeader& header,
                                                              std::span<const std::uint8_t> body);

// Packs the images, in list order, into a square of side `texture_size`.
tl::expected<TextureAtlas, TextureSizeTooSmall> build_texture_atlas(
    const std::vector<CelImage>& images, std::int32_t texture_size);

// 4096 x 4096: the pixels of the images of one sprite file together may not exceed this.
// Images never overlap in an atlas, so a file past it fits no atlas of that side or below.
// Images may share their data in the body, so a small corrupt file could otherwise ask for
// any amount of memory.
inline constexpr std::size_t kMaxImagePixels = std::size_t{1} << 24;

// What one sheet may cost decoded: its colour indices and its colour image (to_rgba)
// together, side x side x (1 + 4) bytes. A 4096 x 4096 sheet takes 80 MiB; the largest side
// within the budget is 5181.
inline constexpr std::uint64_t kMaxAtlasBytes = std::uint64_t{128} << 20;

// The bytes a sheet of side `side` costs decoded (indices and colour image); 0 for a side
// below 1.
constexpr std::uint64_t atlas_bytes(std::int32_t side) {
    if (side <= 0) return 0;
    const auto s = static_cast<std::uint64_t>(side);
    return s * s * (sizeof(std::uint8_t) + sizeof(piv::Rgba));
}

}  // namespace objects
