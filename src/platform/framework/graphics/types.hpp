#pragma once
// The value types of drawing: colours, points, rectangles, 2D affine matrices and the draw
// parameter. Coordinates have their origin at the top left with y growing downwards.

#include <string>

namespace platform::framework::graphics {

// Straight (not premultiplied) RGBA, each 0.0 to 1.0.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color from_rgba8(unsigned r, unsigned g, unsigned b, unsigned a) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Point2&, const Point2&) = default;
};

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    // Rect { x: 0.0, y: 0.0, w: 800.0, h: 600.0 }
    std::string debug_form() const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr Matrix identity() { return {}; }
    static constexpr Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Matrix scaling(float x, float y) { return {x, 0, 0, y, 0, 0}; }

    constexpr Point2 apply(Point2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // (m * n) applied to p is m applied to (n applied to p).
    friend constexpr Matrix operator*(const Matrix& m, const Matrix& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// How one thing is drawn: the part `src` of it (fractions of an image, the whole image by
// default), placed with its top left corner at `dest` and scaled by `scale` about that corner
// (a negative x scale mirrors about the destination), tinted by `color` (multiplies).
struct DrawParam {
    Rect src{0.0f, 0.0f, 1.0f, 1.0f};
    Point2 dest{};
    Vector2 scale{1.0f, 1.0f};
    Color color = Color::white();

    DrawParam& with_src(Rect r) { return src = r, *this; }
    DrawParam& with_dest(float x, float y) { return dest = {x, y}, *this; }
    DrawParam& with_scale(float x, float y) { return scale = {x, y}, *this; }
    DrawParam& with_color(Color c) { return color = c, *this; }

    // Places the unit of the drawn thing (its pixels) on the target: translation by `dest`
    // after scaling by `scale`. The default parameter gives the identity.
    constexpr Matrix to_matrix() const {
        return Matrix::translation(dest.x, dest.y) * Matrix::scaling(scale.x, scale.y);
    }
    friend bool operator==(const DrawParam&, const DrawParam&) = default;
};

enum class FilterMode { Nearest, Linear };

}  // namespace platform::framework::graphics
