#pragma once
// Drawing on a windowed context: the render target, the transform stack, drawing, clearing,
// presenting, and what the renderer is.
//
// Coordinates: the window's screen coordinates (0..w, 0..h of the configured window size,
// origin top left, y down; a fullscreen window larger than that is covered by stretching),
// or the pixels of the canvas that is the target. Everything drawn
// is placed by the top of the transform stack as it was at the last apply_transformations,
// then by its draw parameter. Colours blend over the target by their alpha.
//
// Draws are queued: consecutive draws over the same image and filter (a sprite batch, many
// meshes, the same image again and again) go out as one draw call. Changing the target or
// the clip, clearing, reading pixels and presenting send what is queued.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "platform/framework/error.hpp"
#include "platform/framework/graphics/image.hpp"
#include "platform/framework/graphics/mesh.hpp"
#include "platform/framework/graphics/sprite_batch.hpp"
#include "platform/framework/graphics/types.hpp"

namespace platform::framework::graphics {

using Result = tl::expected<void, FrameworkError>;

Result draw(Context& ctx, const Image& image, const DrawParam& param);
// Fails when the canvas is the current target.
Result draw(Context& ctx, const Canvas& canvas, const DrawParam& param);
Result draw(Context& ctx, const SpriteBatch& batch, const DrawParam& param);
Result draw(Context& ctx, const Mesh& mesh, const DrawParam& param);

// Fills the whole target with `color`.
Result clear(Context& ctx, Color color);
// Shows the window's frame and waits for vertical sync; where the driver cannot sync (as
// under Xvfb) it sleeps until the next 1/60 s slot instead.
Result present(Context& ctx);

// The target of drawing: a canvas, or the window for nullptr. The context keeps the canvas's
// pixels alive while it is the target.
void set_canvas(Context& ctx, const Canvas* canvas);

// The clip of what is drawn on the window: from now on a draw on the window lands only inside
// `rect` (the window's screen coordinates, untouched by the transform stack), or everywhere
// for nullopt, as at the start. Drawing into a canvas is never clipped, and clear fills the
// whole target all the same.
void set_clip(Context& ctx, std::optional<Rect> rect);
std::optional<Rect> clip(const Context& ctx);

// The stack starts with one identity entry and never gets empty: popping the last entry
// leaves an identity. Changes take effect at apply_transformations.
void push_transform(Context& ctx, const Matrix& m);
void pop_transform(Context& ctx);
void set_transform(Context& ctx, const Matrix& m);  // replaces the top entry
Matrix transform(Context& ctx);                     // the top entry
std::size_t transform_depth(Context& ctx);
Result apply_transformations(Context& ctx);

// The filter of images and canvases made from now on; the framework starts with Linear.
void set_default_filter(Context& ctx, FilterMode mode);

// The window's screen coordinates: Rect { x: 0.0, y: 0.0, w: 800.0, h: 600.0 } for the
// default window; all zero on a headless context.
Rect screen_coordinates(const Context& ctx);
// The OpenGL version and profile asked for and obtained, vendor, renderer, version and
// shading-language version, in one line.
tl::expected<std::string, FrameworkError> renderer_info(Context& ctx);

// The pixels of the current target, rows top first; for the window, its back buffer (what
// has been drawn since the last present). Targets hold premultiplied colour: a translucent
// pixel of a canvas reads back with its colour already multiplied by its alpha.
struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    std::array<std::uint8_t, 4> at(std::uint32_t x, std::uint32_t y) const {
        const std::size_t i = (std::size_t(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};
tl::expected<Pixels, FrameworkError> read_pixels(Context& ctx);

// Draw calls sent to OpenGL since the context was made.
std::uint64_t draw_call_count(Context& ctx);

}  // namespace platform::framework::graphics
