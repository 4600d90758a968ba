/*
 * Free drawing functions that work through the Context's renderer. Each one looks up
 * ctx.renderer(). With none (a context without a window), drawing, clearing, presenting and
 * reading fail with the same render error, setters do nothing, and getters return neutral values.
 * Images, canvases and sprite batches become textured quads queued on the renderer, and meshes
 * become quads of its white texture. All of them are placed by the renderer's applied() matrix,
 * not by the top of the stack that push_transform and set_transform edit.
 */
#include "platform/framework/graphics/graphics.hpp"

#include "platform/framework/context.hpp"
#include "platform/framework/graphics/renderer.hpp"

namespace platform::framework::graphics {

namespace {

FrameworkError headless_error() {
    return FrameworkError::render("drawing needs a context with a window");
}

// The quad's size is the source rect's fraction of the image in pixels: src.w 0.5 on a 64-wide
// image gives 32. The tint multiplies the draw colour, which lets a batch tint every sprite.
void queue_image(Renderer& r, const Image& image, const Matrix& m, const DrawParam& p, Color tint) {
    const Quad quad =
        make_quad(m * p.to_matrix(), p.src.w * static_cast<float>(image.width()),
                  p.src.h * static_cast<float>(image.height()), p.src, p.color * tint);
    r.add_quads(image.texture(), image.filter(), std::span(&quad, 1));
}

Result draw_image(Context& ctx, const Image& image, const DrawParam& param) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    // A failed check_source is returned unchanged, and nothing is queued.
    if (auto ok = r->check_source(*image.texture()); !ok) return ok;
    queue_image(*r, image, r->applied(), param, Color::white());
    return {};
}

}  // namespace

Result draw(Context& ctx, const Image& image, const DrawParam& param) {
    return draw_image(ctx, image, param);
}

Result draw(Context& ctx, const Canvas& canvas, const DrawParam& param) {
    return draw_image(ctx, canvas.image(), param);
}

Result draw(Context& ctx, const SpriteBatch& batch, const DrawParam& param) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    const Image& image = batch.image();
    if (auto ok = r->check_source(*image.texture()); !ok) return ok;
    // The batch's own param sits outside each sprite's matrix, so it moves the whole batch as one.
    const Matrix m = r->applied() * param.to_matrix();
    for (const DrawParam& sprite : batch.sprites()) queue_image(*r, image, m, sprite, param.color);
    return {};
}

Result draw(Context& ctx, const Mesh& mesh, const DrawParam& param) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    const Matrix m = r->applied() * param.to_matrix();
    for (const Mesh::Piece& piece : mesh.pieces()) {
        const Rect& rc = piece.rect;
        // Every corner samples the middle of the white texel.
        const Quad quad = make_quad(m * Matrix::translation(rc.x, rc.y), rc.w, rc.h,
                                    {0.5f, 0.5f, 0.0f, 0.0f}, piece.color * param.color);
        // Each piece is its own add_quads call, with nearest filtering.
        r->add_quads(r->white(), FilterMode::Nearest, std::span(&quad, 1));
    }
    return {};
}

Result clear(Context& ctx, Color color) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    r->clear(color);
    return {};
}

Result present(Context& ctx) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    return r->present();
}

void set_canvas(Context& ctx, const Canvas* canvas) {
    if (Renderer* r = ctx.renderer()) r->set_target(canvas ? canvas->framebuffer() : nullptr);
}

void set_clip(Context& ctx, std::optional<Rect> rect) {
    if (Renderer* r = ctx.renderer()) r->set_clip(rect);
}

std::optional<Rect> clip(const Context& ctx) {
    const Renderer* r = ctx.renderer();
    return r ? r->clip() : std::nullopt;
}

void push_transform(Context& ctx, const Matrix& m) {
    if (Renderer* r = ctx.renderer()) r->stack().push_back(m);
}

void pop_transform(Context& ctx) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return;
    auto& stack = r->stack();
    // The stack never empties: popping the last entry resets it to identity, so the depth stays at
    // least 1.
    if (stack.size() > 1) {
        stack.pop_back();
    } else {
        stack.back() = Matrix::identity();
    }
}

void set_transform(Context& ctx, const Matrix& m) {
    // This replaces only the top entry; the entries pushed below it are kept.
    if (Renderer* r = ctx.renderer()) r->stack().back() = m;
}

Matrix transform(Context& ctx) {
    Renderer* r = ctx.renderer();
    return r ? r->stack().back() : Matrix::identity();
}

std::size_t transform_depth(Context& ctx) {
    Renderer* r = ctx.renderer();
    // Without a renderer the depth reads 1, matching the smallest depth a renderer's stack can
    // have.
    return r ? r->stack().size() : 1;
}

Result apply_transformations(Context& ctx) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    // This is the step that makes stack edits reach applied(), which the draw functions use.
    r->apply_transformations();
    return {};
}

void set_default_filter(Context& ctx, FilterMode mode) {
    if (Renderer* r = ctx.renderer()) r->set_default_filter(mode);
}

Rect screen_coordinates(const Context& ctx) {
    const Renderer* r = ctx.renderer();
    // Without a renderer this is a default Rect.
    return r ? r->screen_coordinates() : Rect{};
}

tl::expected<std::string, FrameworkError> renderer_info(Context& ctx) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    return r->info();
}

tl::expected<Pixels, FrameworkError> read_pixels(Context& ctx) {
    Renderer* r = ctx.renderer();
    if (r == nullptr) return tl::unexpected(headless_error());
    Pixels p;
    p.rgba = r->read_pixels(p.width, p.height);
    return p;
}

std::uint64_t draw_call_count(Context& ctx) {
    Renderer* r = ctx.renderer();
    // A context without a renderer counts no draw calls.
    return r ? r->draw_calls() : 0;
}

}  // namespace platform::framework::graphics
