/*
 * Renders preview images into a plain RGBA buffer and saves it as a PNG file. Canvas keeps width ×
 * height words in row-major order. set is the only writer and it clips, so fill_rect, frame_rect
 * and draw may take rectangles that hang off any edge. draw maps the program's indexed images
 * through a 0x0RGB palette using colour_of. write_png packs the buffer into unfiltered scanlines,
 * deflates them with zlib and wraps them in IHDR, IDAT and IEND chunks.
 */
#include "sample_data/png.hpp"

#include <zlib.h>

#include <fstream>

namespace sample_data {

namespace {

// The row-major offset of (x, y) in a picture `width` wide, computed in std::size_t.
std::size_t offset(int x, int y, int width) {
    // Both operands are widened before multiplying, so y * width cannot overflow int.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

}  // namespace

Rgba colour_of(std::uint16_t w) {
    // Each 4-bit channel becomes channel * 16, so 0xF gives 0xF0, not 0xFF. For example, 0x47E
    // becomes 0x4070E0FF.
    const Rgba r = ((w >> 8) & 15u) * 16u, g = ((w >> 4) & 15u) * 16u, b = (w & 15u) * 16u;
    return (r << 24) | (g << 16) | (b << 8) | 0xFFu;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Canvas::set(int x, int y, Rgba c) {
    // Out-of-range points are dropped silently. Every drawing method relies on this clipping
    // instead of checking bounds itself.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[offset(x, y, width_)] = c;
}

void Canvas::fill_rect(int x, int y, int w, int h, Rgba c) {
    // A zero or negative w or h draws nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::frame_rect(int x, int y, int w, int h, Rgba c) {
    for (int i = x; i < x + w; ++i) {
        set(i, y, c);
        set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        set(x, j, c);
        set(x + w - 1, j, c);
    }
}

void Canvas::draw(const Image& img, const std::vector<std::uint16_t>& palette, int x, int y,
                  int scale, bool mirror) {
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i) {
            // When mirrored, source column width-1-i lands on destination column i. The image
            // flips within its own box without moving.
            const std::uint8_t p = img.at(mirror ? img.width() - 1 - i : i, j);
            // Index 0 is transparent. Indices past the palette's end are skipped rather than read.
            if (p == 0 || p >= palette.size()) continue;
            fill_rect(x + i * scale, y + j * scale, scale, scale, colour_of(palette[p]));
        }
}

namespace {

void put32(std::string& out, std::uint32_t v) {
    // Appends v big-endian, as PNG wants for lengths, sizes and CRCs. For an Rgba word this yields
    // R, G, B, A in that order.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts only the data. The CRC, from zlib's crc32 seeded with 0, covers the four
    // type letters plus the data.
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                static_cast<uInt>(body.size()))));
}

}  // namespace

bool Canvas::write_png(const std::string& path) const {
    std::string raw;
    // Each scanline is one filter byte followed by four bytes per pixel.
    raw.reserve((static_cast<std::size_t>(width_) * 4 + 1) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width_; ++x) {
            const Rgba c = pixels_[offset(x, y, width_)];
            put32(raw, c);
        }
    }
    // compressBound is the worst-case output size. compress2 writes the real length back into
    // size, and the buffer is trimmed to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  6) != Z_OK)
        return false;
    packed.resize(size);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width_));
    put32(header, static_cast<std::uint32_t>(height_));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // False if compression failed or the stream failed to open or write.
    return static_cast<bool>(f);
}

}  // namespace sample_data
