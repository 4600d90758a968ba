#pragma once
// The window and its OpenGL 3.2 core context (double buffered), over SDL2.

#include <memory>
#include <tl/expected.hpp>

#include "platform/framework/conf.hpp"
#include "platform/framework/error.hpp"

struct SDL_Window;

namespace platform::framework {

// SDL's video subsystem, brought up while any holder lives.
class SdlVideo {
public:
    static tl::expected<std::shared_ptr<SdlVideo>, FrameworkError> acquire();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    SdlVideo() = default;
};

inline constexpr int kGlMajorVersion = 3;
inline constexpr int kGlMinorVersion = 2;

class Window {
public:
    // Opens the window that `conf` describes, makes its OpenGL context current and sets the
    // swap interval. Only one window may be open at a time: a second open fails. A size larger
    // than the display is cut to the display's (said on standard error); conf() tells the
    // size used.
    static tl::expected<std::unique_ptr<Window>, FrameworkError> open(const Conf& conf);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::shared_ptr<SdlVideo>& video() const { return video_; }
    const Conf& conf() const { return conf_; }
    // Size of the drawable in pixels.
    int drawable_width() const;
    int drawable_height() const;
    // Vertical sync was asked for but the driver refused it: present paces itself instead.
    bool needs_pacing() const { return needs_pacing_; }
    void swap();

private:
    Window() = default;
    std::shared_ptr<SdlVideo> video_;
    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    Conf conf_;
    bool needs_pacing_ = false;
};

}  // namespace platform::framework
