// RGBA canvases for the preview contact sheets, and a PNG writer for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample_data/image.hpp"

namespace sample_data {

using Rgba = std::uint32_t;  // 0xRRGGBBAA

// Converts a colour word (0x0RGB) as the program does: each nibble times 16, opaque.
Rgba colour_of(std::uint16_t word);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill);
    int width() const { return width_; }
    int height() const { return height_; }

    void set(int x, int y, Rgba c);
    void fill_rect(int x, int y, int w, int h, Rgba c);
    void frame_rect(int x, int y, int w, int h, Rgba c);  // a one-pixel outline
    // Draws an indexed image through a 16-word palette, colour 0 left out, `scale` times
    // enlarged; `mirror` flips it.
    void draw(const Image& img, const std::vector<std::uint16_t>& palette, int x, int y, int scale,
              bool mirror = false);

    bool write_png(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace sample_data
