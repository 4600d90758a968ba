#pragma once
// Meshes of filled and outlined rectangles in one colour each.

#include <optional>
#include <span>
#include <tl/expected.hpp>
#include <vector>

#include "platform/framework/error.hpp"
#include "platform/framework/graphics/types.hpp"

namespace platform::framework::graphics {

struct DrawMode {
    bool fill = true;
    float line_width = 0.0f;

    static constexpr DrawMode filled() { return {true, 0.0f}; }
    // An outline `line_width` wide lying inside the rectangle: a width-1 outline of the
    // rectangle (x, y, w, h) covers exactly its border pixels, and a 1 x 1 rectangle becomes
    // one pixel. When the lines would meet, the rectangle is filled.
    static constexpr DrawMode stroke(float line_width) { return {false, line_width}; }
};

class Mesh {
public:
    struct Piece {
        Rect rect;
        Color color;
    };

    static tl::expected<Mesh, FrameworkError> rectangle(DrawMode mode, Rect rect, Color color);

    std::span<const Piece> pieces() const { return pieces_; }

private:
    friend class MeshBuilder;
    std::vector<Piece> pieces_;
};

// Collects rectangles into one mesh. The first invalid rectangle (a coordinate that is not
// finite, a line width that is not positive) is reported by build().
class MeshBuilder {
public:
    MeshBuilder& rectangle(DrawMode mode, Rect rect, Color color);
    tl::expected<Mesh, FrameworkError> build() const;

private:
    Mesh mesh_;
    std::optional<FrameworkError> error_;
};

}  // namespace platform::framework::graphics
