/*
 * Context owns the file system, the timer and, when windowed, the window and its renderer. Its
 * constructor is private, so it is made only by headless or windowed. The texture limit set by
 * limit_texture_side caps what max_texture_side reports.
 */
#include "platform/framework/context.hpp"

#include <algorithm>

#include "platform/framework/graphics/renderer.hpp"
#include "platform/framework/limits.hpp"
#include "platform/framework/window.hpp"

namespace platform::framework {

Context::Context(Filesystem fs) : fs_(std::move(fs)) {}
Context::~Context() = default;

// Takes the smaller of the two limits: with a renderer limit of 16384 and a limit of 4096, it
// returns 4096. The default INT32_MAX leaves the renderer's own limit as it is.
std::int32_t Context::max_texture_side() const {
    const std::int32_t own =
        renderer_ ? renderer_->max_texture_size() : kMaxTextureSideWithoutWindow;
    return std::min(own, texture_side_limit_);
}

std::unique_ptr<Context> Context::headless(Filesystem fs) {
    return std::unique_ptr<Context>(new Context(std::move(fs)));
}

// The renderer is made before the window moves into the context. If that fails, the context and
// the window are destroyed on return, and the renderer's error is passed on unchanged.
tl::expected<std::unique_ptr<Context>, FrameworkError> Context::windowed(
    Filesystem fs, std::unique_ptr<Window> window) {
    if (window == nullptr) return tl::unexpected(FrameworkError::window("no window"));
    std::unique_ptr<Context> ctx(new Context(std::move(fs)));
    auto renderer = graphics::Renderer::create(*window);
    if (!renderer) return tl::unexpected(renderer.error());
    ctx->window_ = std::move(window);
    ctx->renderer_ = std::move(*renderer);
    return ctx;
}

}  // namespace platform::framework
