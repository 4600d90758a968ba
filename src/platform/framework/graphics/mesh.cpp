/*
 * Collects rectangles as pieces, each an axis-aligned rectangle in one colour. The error is
 * sticky: the first invalid rectangle sets error_, later rectangle calls change nothing, and build
 * returns that error or a copy of the mesh, so the builder can go on being used. Mesh::rectangle
 * is the one-rectangle shortcut through a temporary builder.
 */
#include "platform/framework/graphics/mesh.hpp"

#include <fmt/format.h>

#include <cmath>

namespace platform::framework::graphics {

tl::expected<Mesh, FrameworkError> Mesh::rectangle(DrawMode mode, Rect rect, Color color) {
    return MeshBuilder().rectangle(mode, rect, color).build();
}

MeshBuilder& MeshBuilder::rectangle(DrawMode mode, Rect r, Color color) {
    if (error_) return *this;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) {
        error_ = FrameworkError::render(
            fmt::format("a rectangle needs finite coordinates: {}", r.debug_form()));
        return *this;
    }
    // A filled rectangle ignores the width. A NaN width fails the > test, and an infinite one
    // fails isfinite.
    if (!mode.fill && !(mode.line_width > 0.0f && std::isfinite(mode.line_width))) {
        error_ = FrameworkError::render(
            fmt::format("an outline needs a positive line width, got {}", mode.line_width));
        return *this;
    }
    // Negative sizes are turned round: {10, 0, -4, 3} becomes {6, 0, 4, 3}.
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    auto& pieces = mesh_.pieces_;
    const float lw = mode.line_width;
    // With w = 3 and width 2, the side lines would overlap (4 >= 3), so one filled piece is used
    // instead.
    if (mode.fill || 2 * lw >= r.w || 2 * lw >= r.h) {
        pieces.push_back({r, color});
        return *this;
    }
    // The four strips do not overlap, so a translucent outline is blended once per pixel: (0, 0,
    // 10, 6) at width 1 gives top (0, 0, 10, 1), bottom (0, 5, 10, 1), left (0, 1, 1, 4) and right
    // (9, 1, 1, 4).
    pieces.push_back({{r.x, r.y, r.w, lw}, color});                           // top
    pieces.push_back({{r.x, r.y + r.h - lw, r.w, lw}, color});                // bottom
    pieces.push_back({{r.x, r.y + lw, lw, r.h - 2 * lw}, color});             // left
    pieces.push_back({{r.x + r.w - lw, r.y + lw, lw, r.h - 2 * lw}, color});  // right
    return *this;
}

tl::expected<Mesh, FrameworkError> MeshBuilder::build() const {
    if (error_) return tl::unexpected(*error_);
    return mesh_;
}

}  // namespace platform::framework::graphics
