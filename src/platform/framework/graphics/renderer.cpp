/*
 * Draws textured quads with one GL program, a VAO, a vertex buffer that is refilled on each draw
 * call and a fixed index buffer. Draws hand add_quads quads built by make_quad. The queue goes out
 * as one glDrawElements when the texture or filter changes, when it reaches kMaxQuads, and before
 * a target or clip change, clear, present or read_pixels. Each flush runs bind_target, which
 * reapplies the current target's framebuffer, viewport, projection and scissor. Textures and
 * framebuffers keep a handle to alive_: after the renderer resets it, their destructors skip GL,
 * and check_source uses it to refuse another renderer's textures.
 */
#include "platform/framework/graphics/renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/framework/leak_check.hpp"
#include "platform/framework/window.hpp"

namespace platform::framework::graphics {

namespace {

// Quads per draw call at most; 16-bit indices reach 65536 / 4 quads.
constexpr std::size_t kMaxQuads = 8192;

// `projection` packs a scale in xy and an offset in zw; for an 800 x 600 window it is (2/800,
// -2/600, -1, 1), so (0, 0) maps to (-1, 1), the top left, and (800, 600) maps to (1, -1).
constexpr const char* kVertexShader = R"(#version 150 core
uniform vec4 projection;
in vec2 position;
in vec2 uv;
in vec4 color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = uv;
    v_color = color;
    gl_Position = vec4(position * projection.xy + projection.zw, 0.0, 1.0);
}
)";

// Colours are premultiplied, so multiplying by the vertex colour scales alpha and colour together.
// Fully transparent fragments are discarded and write nothing.
constexpr const char* kFragmentShader = R"(#version 150 core
uniform sampler2D image;
in vec2 v_uv;
in vec4 v_color;
out vec4 out_color;
void main() {
    vec4 c = texture(image, v_uv) * v_color;
    if (c.a <= 0.0) discard;
    out_color = c;
}
)";

// Handed to gl_errors_.take as the source from which it drains pending GL errors.
std::uint32_t next_gl_error() { return glGetError(); }

// Seconds on the steady clock; only differences between readings matter to the pacer.
double seconds_now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// On success the caller owns the shader. On failure the log is read into a 1024-byte buffer, cut
// to the length GL reports, and the shader is deleted.
tl::expected<GLuint, FrameworkError> compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log(1024, '\0');
        GLsizei length = 0;
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), &length, log.data());
        log.resize(static_cast<std::size_t>(length));
        glDeleteShader(shader);
        return tl::unexpected(FrameworkError::render("shader does not compile: " + log));
    }
    return shader;
}

// Only Nearest maps to GL_NEAREST; every other mode samples linearly.
GLint gl_filter(FilterMode mode) { return mode == FilterMode::Nearest ? GL_NEAREST : GL_LINEAR; }

// Falls back to "unknown" when GL returns no string.
std::string gl_text(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "unknown";
}

}  // namespace

// Deletes only while the renderer lives; after ~Renderer has reset alive_, the GL object goes with
// the context.
Texture::~Texture() {
    if (!alive_.expired()) glDeleteTextures(1, &id_);
}

Framebuffer::~Framebuffer() {
    if (!alive_.expired()) glDeleteFramebuffers(1, &id_);
}

// Maps the corners of a w x h box at the origin through m, in the order top left, top right,
// bottom right, bottom left, which the index pattern (0, 1, 2), (0, 2, 3) expects. The colour is
// premultiplied here: (1, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5).
Quad make_quad(const Matrix& m, float w, float h, const Rect& src, Color color) {
    const float a = color.a;
    const float r = color.r * a, g = color.g * a, b = color.b * a;
    const float u0 = src.x, v0 = src.y, u1 = src.x + src.w, v1 = src.y + src.h;
    const Point2 p0 = m.apply({0, 0}), p1 = m.apply({w, 0}), p2 = m.apply({w, h}),
                 p3 = m.apply({0, h});
    return {{{p0.x, p0.y, u0, v0, r, g, b, a},
             {p1.x, p1.y, u1, v0, r, g, b, a},
             {p2.x, p2.y, u1, v1, r, g, b, a},
             {p3.x, p3.y, u0, v1, r, g, b, a}}};
}

// The renderer is made first, so each early return destroys the partly built object through its
// destructor.
tl::expected<std::unique_ptr<Renderer>, FrameworkError> Renderer::create(Window& window) {
    std::unique_ptr<Renderer> r(new Renderer(window));
    auto vs = compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return tl::unexpected(vs.error());
    auto fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!fs) {
        glDeleteShader(*vs);
        return tl::unexpected(fs.error());
    }
    r->program_ = glCreateProgram();
    glAttachShader(r->program_, *vs);
    glAttachShader(r->program_, *fs);
    // Bound before linking so that locations 0, 1 and 2 match the glVertexAttribPointer calls
    // below.
    glBindAttribLocation(r->program_, 0, "position");
    glBindAttribLocation(r->program_, 1, "uv");
    glBindAttribLocation(r->program_, 2, "color");
    glBindFragDataLocation(r->program_, 0, "out_color");
    glLinkProgram(r->program_);
    // The linked program keeps what it needs, so the shader objects can go.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(r->program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return tl::unexpected(FrameworkError::render("shaders do not link"));
    glUseProgram(r->program_);
    // The sampler reads texture unit 0, the unit flush binds its texture to.
    glUniform1i(glGetUniformLocation(r->program_, "image"), 0);
    r->projection_uniform_ = glGetUniformLocation(r->program_, "projection");

    // Quad q uses vertices 4q to 4q + 3. With 8192 quads the last index is 32767, within 16 bits.
    // The buffer is built once and shared by every draw, which uses its first vertices / 4 x 6
    // entries.
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        for (const int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(base + i));
    }
    glGenVertexArrays(1, &r->vao_);
    glBindVertexArray(r->vao_);
    glGenBuffers(1, &r->vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    glGenBuffers(1, &r->ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ebo_);
    // The element buffer binding belongs to vao_, so it stays in effect for every draw; each
    // GLushort is 2 bytes.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    // A Vertex is x, y, u, v, r, g, b, a as floats: position at byte 0, uv at 8, colour at 16.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));

    // Kept for the side checks in create_texture.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &r->max_texture_size_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // With premultiplied sources the result is src + dst x (1 - src alpha).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reserved to the flush threshold, so add_quads never reallocates.
    r->vertices_.reserve(kMaxQuads * 4);

    // Any error of the set-up is fatal, strict mode or not.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        return tl::unexpected(
            FrameworkError::render(fmt::format("OpenGL set-up failed (error 0x{:x})", e)));
    }
    // Sampling this opaque white texel gives 1, so a quad drawn with it shows just its vertex
    // colour.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    auto tex = r->create_texture(1, 1, white);
    if (!tex) return tl::unexpected(tex.error());
    r->white_ = std::move(*tex);
    // Needs the program in use, because glUniform4f sets the projection of the current program.
    r->bind_target();  // the window, with its projection
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        return tl::unexpected(
            FrameworkError::render(fmt::format("OpenGL set-up failed (error 0x{:x})", e)));
    }
    return r;
}

Renderer::~Renderer() {
    // Reset first, so Texture and Framebuffer destructors that run later see it expired.
    alive_.reset();  // textures and framebuffers that outlive us no longer touch GL
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    // What is still held (the white texture, the target, the caller's images) goes with the
    // GL context, which the window deletes next.
}

tl::expected<std::shared_ptr<Texture>, FrameworkError> Renderer::create_texture(
    std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> premultiplied) {
    // Sides are checked against the limit read at set-up.
    if (width == 0 || height == 0 || width > max_texture_size_ || height > max_texture_size_) {
        return tl::unexpected(FrameworkError::render(
            fmt::format("an image of {} x {} pixels cannot be made (sides 1 to {})", width, height,
                        max_texture_size_)));
    }
    const std::size_t bytes = std::size_t{width} * height * 4;
    if (!premultiplied.empty() && premultiplied.size() != bytes) {
        return tl::unexpected(
            FrameworkError::render(fmt::format("an image of {} x {} pixels needs {} bytes, got {}",
                                               width, height, bytes, premultiplied.size())));
    }
    // Errors left from earlier calls are not the upload's.
    if (auto pending = gl_errors_.take(next_gl_error, "before an image was made", stderr);
        !pending) {
        return tl::unexpected(pending.error());
    }
    // An empty span allocates storage without contents, as canvases need.
    GLuint id = 0;
    glGenTextures(1, &id);
    // flush binds its batch texture on every draw, so leaving this one bound does not change what
    // is drawn.
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.empty() ? nullptr : premultiplied.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Wrapped before the error check, so a failed upload still deletes the texture when the shared
    // pointer goes.
    auto texture = std::make_shared<Texture>(id, width, height, alive_);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        return tl::unexpected(
            FrameworkError::render(fmt::format("texture upload failed (error 0x{:x})", e)));
    }
    return texture;
}

tl::expected<std::shared_ptr<Framebuffer>, FrameworkError> Renderer::create_framebuffer(
    std::uint16_t width, std::uint16_t height) {
    // The colour attachment is made with no contents; it is cleared below.
    auto color = create_texture(width, height, {});
    if (!color) return tl::unexpected(color.error());
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    // Wrapped before the status check, so an incomplete framebuffer is deleted on the error path.
    auto fb = std::make_shared<Framebuffer>(id, std::move(*color), alive_);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb->color()->id(),
                           0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The new canvas is cleared to transparent black over its whole area, with the scissor off so
    // no clip limits it.
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Restores the framebuffer, viewport and scissor of the current target, which the lines above
    // changed.
    bind_target();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        return tl::unexpected(FrameworkError::render(fmt::format(
            "a canvas of {} x {} pixels cannot be made (status 0x{:x})", width, height, status)));
    }
    return fb;
}

void Renderer::set_target(std::shared_ptr<Framebuffer> target) {
    // Queued draws go out to the old target before it changes.
    if (target == target_) return;
    flush();
    target_ = std::move(target);
    bind_target();
}

void Renderer::set_clip(std::optional<Rect> rect) {
    if (rect == clip_) return;
    // The new clip takes effect at the next bind_target, which the next flush runs.
    flush();
    clip_ = rect;
}

Vector2 Renderer::target_size() const {
    if (target_) {
        return {static_cast<float>(target_->color()->width()),
                static_cast<float>(target_->color()->height())};
    }
    // The window is sized in screen coordinates rather than drawable pixels, so the projection
    // maps screen coordinates and a larger drawable is covered by stretching.
    const Rect r = screen_coordinates();
    return {r.w, r.h};
}

Rect Renderer::screen_coordinates() const {
    return {0.0f, 0.0f, static_cast<float>(window_.conf().width),
            static_cast<float>(window_.conf().height)};
}

void Renderer::bind_target() {
    const Vector2 size = target_size();
    if (target_) {
        // Canvas row 0 is its top row: y grows upwards in GL, so the projection does not
        // flip y, and a canvas is then sampled upright like any uploaded image.
        glBindFramebuffer(GL_FRAMEBUFFER, target_->id());
        glViewport(0, 0, target_->color()->width(), target_->color()->height());
        // For a 100 x 50 canvas, (0, 0) maps to (-1, -1) and (100, 50) maps to (1, 1).
        glUniform4f(projection_uniform_, 2.0f / size.x, 2.0f / size.y, -1.0f, -1.0f);
    } else {
        // The viewport covers every drawable pixel, while the projection above still uses screen
        // coordinates.
        const int width = window_.drawable_width(), height = window_.drawable_height();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glUniform4f(projection_uniform_, 2.0f / size.x, -2.0f / size.y, -1.0f, 1.0f);
        if (clip_) {
            // To the drawable's pixels, whose rows count from the bottom; an edge between two
            // pixels keeps the pixels whose centres lie inside.
            const auto pixel = [](float v, float scale, int end) {
                return std::clamp(static_cast<int>(std::lround(v * scale)), 0, end);
            };
            const float sx = static_cast<float>(width) / size.x;
            const float sy = static_cast<float>(height) / size.y;
            const int left = pixel(clip_->x, sx, width);
            // max keeps the width at 0 or more when the clip has a negative width or both edges
            // clamp to the same side.
            const int right = std::max(left, pixel(clip_->x + clip_->w, sx, width));
            const int top = pixel(clip_->y, sy, height);
            const int bottom = std::max(top, pixel(clip_->y + clip_->h, sy, height));
            glEnable(GL_SCISSOR_TEST);
            glScissor(left, height - bottom, right - left, bottom - top);
            return;
        }
    }
    // Reached by canvas targets and by the window without a clip.
    glDisable(GL_SCISSOR_TEST);
}

tl::expected<void, FrameworkError> Renderer::check_source(const Texture& texture) const {
    // Compares the texture's handle with this renderer's alive_.
    if (!texture.made_by(alive_)) {
        return tl::unexpected(FrameworkError::render("the image was made by another context"));
    }
    // The canvas's colour texture is the target's own attachment.
    if (target_ && target_->color().get() == &texture) {
        return tl::unexpected(FrameworkError::render("a canvas cannot be drawn into itself"));
    }
    return {};
}

void Renderer::add_quads(const std::shared_ptr<Texture>& texture, FilterMode filter,
                         std::span<const Quad> quads) {
    // The batch is keyed on the texture pointer and the filter, so two images that share a texture
    // and filter join one draw call.
    if (texture != batch_texture_ || filter != batch_filter_) {
        flush();
        batch_texture_ = texture;
        batch_filter_ = filter;
    }
    for (const Quad& q : quads) {
        // 10000 quads over one texture go out as 8192 in one call, with 1808 left queued.
        if (vertices_.size() + 4 > kMaxQuads * 4) flush();
        vertices_.insert(vertices_.end(), q.begin(), q.end());
    }
}

void Renderer::flush() {
    // Nothing is drawn when nothing is queued or no batch texture has been set.
    if (vertices_.empty() || !batch_texture_) return;
    // The target is rebound on every flush: set_clip only records the clip, and making textures or
    // framebuffers changes the bindings.
    bind_target();
    glBindTexture(GL_TEXTURE_2D, batch_texture_->id());
    // The filter is kept on the texture, so copies of an image with different filters share one GL
    // texture and its parameters are rewritten only when the filter changes.
    if (batch_texture_->bound_filter != batch_filter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gl_filter(batch_filter_));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gl_filter(batch_filter_));
        batch_texture_->bound_filter = batch_filter_;
    }
    // The whole vertex buffer is respecified on each call.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    {
        const LeakCheckPause pause;
        // Six indices per four vertices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6),
                       GL_UNSIGNED_SHORT, nullptr);
    }
    ++draw_calls_;
    vertices_.clear();
}

void Renderer::clear(Color c) {
    flush();
    bind_target();
    // The next bind_target turns the scissor back on if a clip is set.
    glDisable(GL_SCISSOR_TEST);  // the whole target, whatever the clip
    // Premultiplied to match what the target holds: (1, 1, 1, 0.5) is stored as (0.5, 0.5, 0.5,
    // 0.5).
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

tl::expected<void, FrameworkError> Renderer::present() {
    // Flushed first so the frame includes the queued draws.
    flush();
    // Off screen the swap is a no-op (the surface has no front buffer), so nothing would ever
    // hand the frame's commands to the driver, which keeps them queued: memory without end.
    // Waiting for them gives the back-pressure that a real swap gives.
    if (!window_.on_screen()) glFinish();
    window_.swap();
    if (window_.needs_pacing()) {
        const double wait = pacer_.delay(seconds_now());
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Any GL errors of the frame are returned to the caller.
    return gl_errors_.take(next_gl_error, "in this frame", stderr);
}

std::vector<std::uint8_t> Renderer::read_pixels(std::uint32_t& width, std::uint32_t& height) {
    // The queued draws are flushed so the pixels include them, and the target is bound so
    // glReadPixels reads from it.
    flush();
    bind_target();
    // For the window the size is the drawable's in pixels, not the screen coordinates.
    const int w = target_ ? target_->color()->width() : window_.drawable_width();
    const int h = target_ ? target_->color()->height() : window_.drawable_height();
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    // GL returns rows bottom first. A canvas's bottom GL row is its row 0, so its rows already
    // come top first.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!target_) {
        // The window's rows come bottom first.
        const std::size_t row = std::size_t(width) * 4;
        // Swaps row y with row height - 1 - y: with 5 rows, 0 and 4, then 1 and 3, and row 2
        // stays.
        for (std::size_t y = 0; y < height / 2; ++y) {
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                             pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                             pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
        }
    }
    return pixels;
}

std::string Renderer::info() const {
    GLint major = 0, minor = 0, mask = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    // The profile is read from the mask bits, core first.
    const char* profile = (mask & GL_CONTEXT_CORE_PROFILE_BIT)            ? "core"
                          : (mask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) ? "compatibility"
                                                                          : "unknown";
    return fmt::format(
        "OpenGL {}.{} core requested, {}.{} {} obtained; vendor: {}; renderer: {}; version: {}; "
        "shading language: {}",
        kGlMajorVersion, kGlMinorVersion, major, minor, profile, gl_text(GL_VENDOR),
        gl_text(GL_RENDERER), gl_text(GL_VERSION), gl_text(GL_SHADING_LANGUAGE_VERSION));
}

}  // namespace platform::framework::graphics
