#include "platform/framework/window.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/debug_form.hpp"
#include "platform/framework/leak_check.hpp"
#include "platform/framework/x_display.hpp"

namespace platform::framework {

namespace {

std::atomic<bool> g_window_open{false};

FrameworkError sdl_error(std::string_view what) {
    return FrameworkError::window(fmt::format("{}: {}", what, SDL_GetError()));
}

// SDL's drivers that draw into memory and show nothing: SDL falls back to them when no
// display can be reached, so they are used only when SDL_VIDEODRIVER names them.
bool is_off_screen_driver(const char* name) {
    for (const char* off : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(name, off) == 0) return true;
    }
    return false;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// SDL's drivers in its own order of preference, less those that show nothing, x11 when asked,
// and wayland where its library cannot look for a socket and would say so on standard error
// (neither a socket nor a path named, and no XDG_RUNTIME_DIR): "x11,wayland,KMSDRM".
std::string on_screen_drivers(bool leave_out_x11) {
    const bool wayland_may_connect = !environment("WAYLAND_SOCKET").empty() ||
                                     environment("WAYLAND_DISPLAY").starts_with('/') ||
                                     !environment("XDG_RUNTIME_DIR").empty();
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (is_off_screen_driver(name.data()) || (name == "x11" && leave_out_x11) ||
            (name == "wayland" && !wayland_may_connect)) {
            continue;
        }
        list += (list.empty() ? "" : ",") + std::string(name);
    }
    return list;
}

std::string display_variable(const char* name) {
    const std::string_view value = environment(name);
    if (value.empty()) return fmt::format("{} is not set", name);
    return fmt::format("{} is {}", name, debug::quote(value));
}

Uint32 fullscreen_flags(FullscreenMode mode) {
    switch (mode) {
        case FullscreenMode::Windowed:
            return 0;
        case FullscreenMode::Desktop:
            return SDL_WINDOW_FULLSCREEN_DESKTOP;
        case FullscreenMode::Exclusive:
            return SDL_WINDOW_FULLSCREEN;
    }
    return 0;
}

// SDL's video start when the program chooses the drivers. An X display that accepts the X
// library starts at once, the library's connection held while SDL's connects: a server that
// starts afresh when its last client leaves (Xvfb) cannot do so in between. One that refuses
// it is final at once, the library having said why, once; so is a name it cannot read, a
// screen the display lacks, and no display named. A failure without a word, a Wayland display
// named (SDL alone asks it), and a display that accepted the library while SDL could not start
// are asked again every 100 ms for up to a second. SDL tries x11 only when the library got
// through: its X library would fail the same way (a refusal heard twice). `found` is the last
// try.
bool init_chosen_video(x_display::XTry& found) {
    using x_display::XDisplay;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const bool wayland_named = !environment("WAYLAND_DISPLAY").empty();
    for (;;) {
        found = x_display::try_x_display();
        const bool accepted = found.state == XDisplay::Accepts;
        const bool last = found.state == XDisplay::Refuses ||
                          (!accepted && found.state != XDisplay::Silent && !wayland_named) ||
                          std::chrono::steady_clock::now() >= deadline;
        if (accepted || wayland_named || last) {
            const std::string drivers = on_screen_drivers(!accepted);
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
            if (last) return false;
        }
        found.connection.reset();
        SDL_Delay(100);
    }
}

}  // namespace

tl::expected<std::shared_ptr<SdlVideo>, FrameworkError> SdlVideo::acquire() {
    // The framework catches SIGINT and SIGTERM itself (event_source).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // An empty SDL_VIDEODRIVER asks for no driver, but while the variable exists SDL prefers
    // it to the hint set below and falls back to its off-screen driver. Taken out of the
    // environment (on the main thread, before SDL starts), it is unset for SDL too.
    if (const char* value = std::getenv("SDL_VIDEODRIVER"); value != nullptr && *value == '\0') {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    // A display server that goes away ends the program with its library's own line (Xlib's
    // handler of a broken connection), not with a silent signal on the next write to it.
    std::signal(SIGPIPE, SIG_IGN);
    const LeakCheckPause pause;
    // A driver asked for by name (SDL_VIDEODRIVER) is SDL's to choose; else only the drivers
    // that show a window are tried, and none reaching a display ends the start.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr && *asked != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return tl::unexpected(sdl_error("cannot start SDL video"));
        }
        return std::shared_ptr<SdlVideo>(new SdlVideo());
    }
    x_display::XTry found;
    const bool started = init_chosen_video(found);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        using x_display::XDisplay;
        const std::string why =
            found.state == XDisplay::Accepts || found.state == XDisplay::Refuses
                ? "the display refused the window"
            : found.state == XDisplay::NoScreen
                ? fmt::format("the display has no screen {} to show the window on", found.screen)
                : "no display to show the window on";
        // SDL's own reason, where it gives one, after the display variables.
        const std::string_view reason = SDL_GetError();
        return tl::unexpected(FrameworkError::window(
            fmt::format("{} ({}, {}){}{}", why, display_variable("DISPLAY"),
                        display_variable("WAYLAND_DISPLAY"), reason.empty() ? "" : ": ", reason)));
    }
    return std::shared_ptr<SdlVideo>(new SdlVideo());
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem gone: let SDL release what it keeps beside them.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

tl::expected<std::unique_ptr<Window>, FrameworkError> Window::open(const Conf& conf) {
    if (g_window_open.exchange(true)) {
        return tl::unexpected(FrameworkError::window("a window is already open"));
    }
    std::unique_ptr<Window> w(new Window());  // from here on its destructor clears the flag
    auto video = SdlVideo::acquire();
    if (!video) return tl::unexpected(video.error());
    w->video_ = std::move(*video);
    w->conf_ = conf;
    // A window larger than the display costs memory for nothing that can be seen.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        const auto fit = [](std::uint32_t side, int display) {
            return std::min(side, static_cast<std::uint32_t>(display));
        };
        w->conf_.width = fit(conf.width, desktop.w);
        w->conf_.height = fit(conf.height, desktop.h);
        if (w->conf_.width != conf.width || w->conf_.height != conf.height) {
            std::fputs(fmt::format("a window of {} x {} is larger than the display of {} x {}: "
                                   "opening {} x {}\n",
                                   conf.width, conf.height, desktop.w, desktop.h, w->conf_.width,
                                   w->conf_.height)
                           .c_str(),
                       stderr);
        }
    }

    const LeakCheckPause pause;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | fullscreen_flags(conf.fullscreen);
    w->window_ = SDL_CreateWindow(conf.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, static_cast<int>(w->conf_.width),
                                  static_cast<int>(w->conf_.height), flags);
    if (w->window_ == nullptr) return tl::unexpected(sdl_error("cannot open the window"));
    w->gl_context_ = SDL_GL_CreateContext(w->window_);
    if (w->gl_context_ == nullptr) {
        return tl::unexpected(sdl_error("cannot make an OpenGL 3.2 core context"));
    }
    if (SDL_GL_MakeCurrent(w->window_, w->gl_context_) != 0) {
        return tl::unexpected(sdl_error("cannot make the OpenGL context current"));
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    w->on_screen_ = driver == nullptr || !is_off_screen_driver(driver);
    // Without vertical sync a window on screen draws as fast as it can, as asked. Off screen
    // there is nothing to sync with or to see (the driver takes the swap interval and never
    // waits): its frames are always paced.
    const bool interval_set = SDL_GL_SetSwapInterval(conf.vsync ? 1 : 0) == 0;
    w->needs_pacing_ = !w->on_screen_ || (conf.vsync && !interval_set);
    SDL_StartTextInput();
    return w;
}

Window::~Window() {
    if (gl_context_ != nullptr) SDL_GL_DeleteContext(gl_context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    video_.reset();
    g_window_open = false;
}

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform::framework
