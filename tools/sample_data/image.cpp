/*
 * Draws into an image of palette indices held row-major. Every drawing call goes through set,
 * which ignores points outside the image, and at returns kClear there, so shapes may run off the
 * edges. disc is an ellipse with equal radii, and polygon fills scanlines and then traces its
 * edges with line. blit, outline and crop treat kClear pixels as transparent. crop returns the
 * smallest box around the non-clear pixels, with its corner given relative to an origin.
 */
#include "sample_data/image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sample_data {

namespace {

// The row-major offset of (x, y) in a picture `width` wide, computed in std::size_t.
std::size_t offset(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

}  // namespace

Image::Image(int width, int height, std::uint8_t fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::uint8_t Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
    return pixels_[offset(x, y, width_)];
}

void Image::set(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[offset(x, y, width_)] = c;
}

bool Image::empty() const {
    // True when every pixel is index 0.
    return std::all_of(pixels_.begin(), pixels_.end(), [](std::uint8_t p) { return p == 0; });
}

void Image::fill_rect(int x, int y, int w, int h, std::uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

namespace {

// num / den rounded to the nearest integer (halves upwards), for den > 0.
int div_round(int num, int den) {
    const int twice = 2 * num + den;
    const int q = twice / (2 * den);
    // Division truncates toward zero, so an inexact negative quotient is stepped down to the
    // floor: num -3 over den 4 gives twice -2, q 0 and a result of -1, which is -0.75 rounded.
    return (twice % (2 * den) != 0 && twice < 0) ? q - 1 : q;
}

}  // namespace

void Image::line(Point a, Point b, std::uint8_t c, int thickness) {
    // One point per step along the longer axis, with both endpoints included.
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    // The pen is a square thickness wide: 3 gives -1 to 1, while 2 gives 0 to 1, so even widths
    // grow right and down.
    const int lo = -(thickness - 1) / 2;
    const int hi = lo + thickness - 1;
    for (int s = 0; s <= steps; ++s) {
        const int x = steps == 0 ? a.x : a.x + div_round((b.x - a.x) * s, steps);
        const int y = steps == 0 ? a.y : a.y + div_round((b.y - a.y) * s, steps);
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx) set(x + dx, y + dy, c);
    }
}

void Image::disc(Point centre, int radius, std::uint8_t c) { ellipse(centre, radius, radius, c); }

void Image::ellipse(Point centre, int rx, int ry, std::uint8_t c) {
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            // (dx/rx)^2 + (dy/ry)^2 <= 1, in integers, with a little slack for round edges.
            const long lhs =
                static_cast<long>(dx) * dx * ry * ry + static_cast<long>(dy) * dy * rx * rx;
            // The slack widens the edge: with both radii 2, rhs is 18, so (2, 0) is drawn and (2,
            // 1), with lhs 20, is not.
            const long rhs = static_cast<long>(rx) * rx * ry * ry + (rx * ry) / 2;
            if (lhs <= rhs) set(centre.x + dx, centre.y + dy, c);
        }
}

void Image::polygon(const std::vector<Point>& corners, std::uint8_t c) {
    if (corners.size() < 3) return;
    int top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const std::size_t n = corners.size();
    for (int y = top; y <= bottom; ++y) {
        // Sample at the pixel centre; collect the crossings of every edge.
        std::vector<int> xs;
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = corners[i];
            const Point b = corners[(i + 1) % n];
            if (a.y == b.y) continue;
            const int y2 = 2 * y + 1;
            // y2 is odd and twice a vertex row is even, so the centre never lies exactly on a
            // vertex and no crossing is counted twice.
            if ((y2 > 2 * a.y) == (y2 > 2 * b.y)) continue;
            // x at y2/2 as a rounded integer
            const int num = (y2 - 2 * a.y) * (b.x - a.x);
            const int den = 2 * (b.y - a.y);
            const double x = a.x + static_cast<double>(num) / den;
            // Rounds half up: 3.5 becomes 4 and -3.5 becomes -3.
            xs.push_back(static_cast<int>(std::floor(x + 0.5)));
        }
        std::sort(xs.begin(), xs.end());
        // Pixels between each pair of sorted crossings are filled, which is the even-odd rule.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = xs[i]; x <= xs[i + 1]; ++x) set(x, y, c);
    }
    // Tracing the edges draws the slivers and edge pixels that centre sampling misses.
    for (std::size_t i = 0; i < n; ++i) line(corners[i], corners[(i + 1) % n], c);
}

void Image::blit(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i)
            if (const auto p = src.at(i, j); p != kClear) set(x + i, y + j, p);
}

void Image::outline(std::uint8_t c) {
    // Reading from the copy keeps newly set outline pixels from counting as neighbours.
    Image copy = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (copy.at(x, y) != kClear) continue;
            if (copy.at(x - 1, y) != kClear || copy.at(x + 1, y) != kClear ||
                copy.at(x, y - 1) != kClear || copy.at(x, y + 1) != kClear)
                set(x, y, c);
        }
}

void Image::recolour(std::uint8_t from, std::uint8_t to) {
    std::replace(pixels_.begin(), pixels_.end(), from, to);
}

Image Image::flipped() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(width_ - 1 - x, y, at(x, y));
    return out;
}

Cropped crop(const Image& canvas, int ox, int oy) {
    // The bounds start inverted, so any non-clear pixel replaces them.
    int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.at(x, y) != kClear) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // A canvas with no non-clear pixel gives a 1 x 1 image at (0, 0).
    if (x1 < 0) return {Image(1, 1), {0, 0}};
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.set(x - x0, y - y0, canvas.at(x, y));
    // The offset is the box corner minus the origin: a box at (10, 12) with origin (8, 8) gives
    // (2, 4).
    return {std::move(out), {x0 - ox, y0 - oy}};
}

}  // namespace sample_data
