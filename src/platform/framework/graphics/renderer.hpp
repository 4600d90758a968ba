#pragma once
// The OpenGL side of the drawing layer: textures, framebuffers, the render target, the
// transform stack and the quad batcher. Every drawable ends up here as textured quads;
// consecutive quads over the same texture and filter go out in one draw call.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "platform/framework/error.hpp"
#include "platform/framework/graphics/gl_errors.hpp"
#include "platform/framework/graphics/pacer.hpp"
#include "platform/framework/graphics/types.hpp"

namespace platform::framework {
class Window;
}

namespace platform::framework::graphics {

// A GL texture of premultiplied RGBA8; deleted with the last holder while its context lives.
class Texture {
public:
    Texture(GLuint id, std::uint16_t width, std::uint16_t height, std::weak_ptr<void> alive)
        : id_(id), width_(width), height_(height), alive_(std::move(alive)) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint id() const { return id_; }
    std::uint16_t width() const { return width_; }
    std::uint16_t height() const { return height_; }
    // Made by the renderer whose life token is `alive`.
    bool made_by(const std::shared_ptr<int>& alive) const {
        return !alive_.owner_before(alive) && !alive.owner_before(alive_);
    }
    // The filter the GL texture is set to; changed only while binding it.
    FilterMode bound_filter = FilterMode::Nearest;

private:
    GLuint id_;
    std::uint16_t width_;
    std::uint16_t height_;
    std::weak_ptr<void> alive_;
};

// An off-screen target: a framebuffer over one colour texture.
class Framebuffer {
public:
    Framebuffer(GLuint id, std::shared_ptr<Texture> color, std::weak_ptr<void> alive)
        : id_(id), color_(std::move(color)), alive_(std::move(alive)) {}
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    GLuint id() const { return id_; }
    const std::shared_ptr<Texture>& color() const { return color_; }

private:
    GLuint id_;
    std::shared_ptr<Texture> color_;
    std::weak_ptr<void> alive_;
};

// Position in target pixels, texture coordinates, premultiplied colour.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};
using Quad = std::array<Vertex, 4>;  // top left, top right, bottom right, bottom left

// One quad of a texture: the part `src` (fractions) of a `w` x `h` pixel area, placed by
// `m`, tinted by the straight colour `color`.
Quad make_quad(const Matrix& m, float w, float h, const Rect& src, Color color);

class Renderer {
public:
    static tl::expected<std::unique_ptr<Renderer>, FrameworkError> create(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    tl::expected<std::shared_ptr<Texture>, FrameworkError> create_texture(
        std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> premultiplied);
    tl::expected<std::shared_ptr<Framebuffer>, FrameworkError> create_framebuffer(
        std::uint16_t width, std::uint16_t height);

    FilterMode default_filter() const { return default_filter_; }
    void set_default_filter(FilterMode mode) { default_filter_ = mode; }

    // nullptr: the window.
    void set_target(std::shared_ptr<Framebuffer> target);
    const std::shared_ptr<Framebuffer>& target() const { return target_; }
    // The current target's coordinate size: the window's screen coordinates or the canvas's
    // pixels.
    Vector2 target_size() const;
    Rect screen_coordinates() const;

    // The window's clip, in its screen coordinates (graphics.hpp); sends what is queued when
    // it changes.
    void set_clip(std::optional<Rect> rect);
    const std::optional<Rect>& clip() const { return clip_; }

    std::vector<Matrix>& stack() { return stack_; }
    const Matrix& applied() const { return applied_; }
    void apply_transformations() { applied_ = stack_.back(); }

    // Whether `texture` may be drawn now: it must come from this renderer and must not be
    // the current target's own pixels.
    tl::expected<void, FrameworkError> check_source(const Texture& texture) const;
    // Queues quads over one texture; flushes first when texture or filter change.
    void add_quads(const std::shared_ptr<Texture>& texture, FilterMode filter,
                   std::span<const Quad> quads);
    const std::shared_ptr<Texture>& white() const { return white_; }
    void flush();

    void clear(Color color);
    // Fails when OpenGL reported an error since the last present that means the frame could
    // not be shown, or any error in strict mode (gl_errors.hpp); reports the others.
    tl::expected<void, FrameworkError> present();
    std::vector<std::uint8_t> read_pixels(std::uint32_t& width, std::uint32_t& height);
    std::string info() const;
    std::uint64_t draw_calls() const { return draw_calls_; }
    // The driver's largest texture side.
    std::int32_t max_texture_size() const { return max_texture_size_; }

private:
    explicit Renderer(Window& window) : window_(window) {}
    // Binds the target with its viewport, projection and scissor. Done before every use rather than
    // on changes only, so that nothing is drawn with stale state (a fullscreen window, for
    // one, can get its final size after it was made).
    void bind_target();

    Window& window_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLint projection_uniform_ = -1;
    GLint max_texture_size_ = 0;
    std::shared_ptr<Texture> white_;
    std::shared_ptr<Framebuffer> target_;
    std::optional<Rect> clip_;
    FilterMode default_filter_ = FilterMode::Linear;
    std::vector<Matrix> stack_{Matrix::identity()};
    Matrix applied_ = Matrix::identity();
    std::vector<Vertex> vertices_;
    std::shared_ptr<Texture> batch_texture_;
    FilterMode batch_filter_ = FilterMode::Nearest;
    std::uint64_t draw_calls_ = 0;
    FramePacer pacer_{1.0 / 60.0};
    GlErrors gl_errors_ = GlErrors::from_environment();
};

}  // namespace platform::framework::graphics
