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
    // size used. Unless SDL_VIDEODRIVER names a driver (an empty value names none), only SDL's
    // drivers that show a window are tried: with no display to reach, or one that refuses the
    // program, the open fails with a window error that names DISPLAY and WAYLAND_DISPLAY.
    static tl::expected<std::unique_ptr<Window>, FrameworkError> open(const Conf& conf);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::shared_ptr<SdlVideo>& video() const { return video_; }
    const Conf& conf() const { return conf_; }
    // Size of the drawable in pixels.
    int drawable_width() const;
    int drawable_height() const;
    // Vertical sync was asked for but is not to be had (the driver refused it), or the window
    // is off screen, with or without vertical sync: present paces itself instead.
    bool needs_pacing() const { return needs_pacing_; }
    // False under an off-screen driver (asked for by SDL_VIDEODRIVER): the frames are drawn
    // into memory and shown nowhere, and the swap neither shows nor flushes them.
    bool on_screen() const { return on_screen_; }
    void swap();

private:
    Window() = default;
    std::shared_ptr<SdlVideo> video_;
    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    Conf conf_;
    bool needs_pacing_ = false;
    bool on_screen_ = true;
};

}  // namespace platform::framework
