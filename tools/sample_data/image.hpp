// Indexed-colour images and the drawing primitives the artwork is made with.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sample_data {

// Colour indices of the shared 16-colour palette (see palette.hpp for the words).
enum Colour : std::uint8_t {
    kClear = 0,
    kInk = 1,
    kSteelDark = 2,
    kSteel = 3,
    kSteelLight = 4,
    kWhite = 5,
    kTeamDark = 6,
    kTeam = 7,
    kTeamLight = 8,
    kLeather = 9,
    kLeatherDark = 10,
    kBlood = 11,
    kGreenDark = 12,
    kGreen = 13,
    kGold = 14,
    kSky = 15,
};

struct Point {
    int x = 0;
    int y = 0;
};

// A rectangle of colour indices; 0 is transparent.
class Image {
public:
    Image() = default;
    Image(int width, int height, std::uint8_t fill = kClear);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t c);  // ignores positions outside
    bool empty() const;

    void fill_rect(int x, int y, int w, int h, std::uint8_t c);
    void line(Point a, Point b, std::uint8_t c, int thickness = 1);
    void disc(Point centre, int radius, std::uint8_t c);
    void ellipse(Point centre, int rx, int ry, std::uint8_t c);
    void polygon(const std::vector<Point>& corners, std::uint8_t c);
    // Copies the non-transparent pixels of `src` with its top-left corner at (x, y).
    void blit(const Image& src, int x, int y);
    // Every transparent pixel next (4-neighbourhood) to an opaque one becomes `c`.
    void outline(std::uint8_t c);
    // Replaces colour `from` by `to` everywhere.
    void recolour(std::uint8_t from, std::uint8_t to);
    Image flipped() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// An image cut to the box of its opaque pixels, with the position of that box in the
// coordinates the image was drawn in.
struct Cropped {
    Image image;
    Point origin;  // where the image's top-left pixel lies in the drawing's frame
};

// Crops `canvas`, whose pixel (ox, oy) is the drawing frame's origin. An empty canvas
// gives a 1 x 1 transparent image at the origin.
Cropped crop(const Image& canvas, int ox, int oy);

}  // namespace sample_data
