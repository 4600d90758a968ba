#pragma once
// The framework context: window, OpenGL, timer, graphics state and the resource file system.
// A headless context has only the file system and a timer; loaders and tests without a
// display use it, and every drawing call on it fails with a render error.

#include <cstdint>
#include <memory>
#include <tl/expected.hpp>

#include "platform/framework/context_fwd.hpp"
#include "platform/framework/error.hpp"
#include "platform/framework/filesystem.hpp"
#include "platform/framework/timer.hpp"

namespace platform::framework {

class Window;
namespace graphics {
class Renderer;
}

class Context {
public:
    // A context that has a file system and nothing else: no window, no drawing.
    static std::unique_ptr<Context> headless(Filesystem fs);
    // A context drawing into `window`, whose OpenGL context is current.
    static tl::expected<std::unique_ptr<Context>, FrameworkError> windowed(
        Filesystem fs, std::unique_ptr<Window> window);

    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Filesystem& filesystem() { return fs_; }
    const Filesystem& filesystem() const { return fs_; }
    Timer& timer() { return timer_; }
    const Timer& timer() const { return timer_; }

    // Ends the frame loop after the current frame.
    void quit() { running_ = false; }
    bool is_running() const { return running_; }

    // Null on a headless context.
    Window* window() { return window_.get(); }
    graphics::Renderer* renderer() { return renderer_.get(); }
    const graphics::Renderer* renderer() const { return renderer_.get(); }

    // The largest texture side that loaders may ask for: the renderer's own limit, or
    // kMaxTextureSideWithoutWindow on a headless context, or lower once limited (tools that
    // run the loaders under a tight memory budget, such as the fuzz targets, lower it).
    std::int32_t max_texture_side() const;
    void limit_texture_side(std::int32_t side) { texture_side_limit_ = side; }

private:
    explicit Context(Filesystem fs);
    Filesystem fs_;
    Timer timer_;
    bool running_ = true;
    std::int32_t texture_side_limit_ = INT32_MAX;
    // Declared in this order so that the renderer goes before the window and its GL context.
    std::unique_ptr<Window> window_;
    std::unique_ptr<graphics::Renderer> renderer_;
};

}  // namespace platform::framework
