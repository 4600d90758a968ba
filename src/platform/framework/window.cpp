#include "platform/framework/window.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/debug_form.hpp"
#include "platform/framework/display_socket.hpp"
#include "platform/framework/leak_check.hpp"

namespace platform::framework {

namespace {

std::atomic<bool> g_window_open{false};

constexpr const char* kVideoDriverVariable = "SDL_VIDEODRIVER";

FrameworkError sdl_error(std::string_view what) {
    return FrameworkError::window(fmt::format("{}: {}", what, SDL_GetError()));
}

// SDL's drivers that draw into memory and show nothing: SDL falls back to them when no
// display can be reached, so they are used only when SDL_VIDEODRIVER names them.
bool is_off_screen_driver(std::string_view name) {
    for (const std::string_view off : {"offscreen", "dummy", "evdev"}) {
        if (name.size() == off.size() && SDL_strncasecmp(name.data(), off.data(), off.size()) == 0)
            return true;
    }
    return false;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Without a socket named by the environment, the Wayland client library looks in
// XDG_RUNTIME_DIR and, when that is not set, cannot connect and says so on standard error.
bool wayland_may_connect() {
    return !environment("WAYLAND_SOCKET").empty() ||
           environment("WAYLAND_DISPLAY").starts_with('/') ||
           !environment("XDG_RUNTIME_DIR").empty();
}

// SDL's drivers in its own order of preference, less those that show nothing and those that
// cannot reach a display here: "x11,wayland,KMSDRM".
std::string on_screen_drivers(bool leave_out_x11) {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (is_off_screen_driver(name)) continue;
        if (name == "x11" && leave_out_x11) continue;
        if (name == "wayland" && !wayland_may_connect()) continue;
        if (!list.empty()) list += ',';
        list += name;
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

// SDL's video start over the drivers that show a window; x11 is left out when asked.
int init_on_screen_video(bool leave_out_x11) {
    const std::string drivers = on_screen_drivers(leave_out_x11);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

// SDL's video start when the program chooses the drivers. A display that is named but where
// nothing answers yet (a server still starting, or too loaded to take the connection), or
// that takes the connection and hangs up without a word, gets a second; so does one that
// accepted the X library and yet SDL could not start on. A display that refuses (no
// authorization) is final at once: the X library has said why, once. SDL tries x11 only
// after libxcb got through. `answered` tells whether any display answered at all.
int init_chosen_video(bool& answered) {
    namespace ds = display_socket;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    const bool wayland_named = !environment("WAYLAND_DISPLAY").empty();
    answered = false;
    for (;;) {
        ds::XTry x_try = ds::try_x_display();
        const ds::XDisplay x = x_try.state;
        const bool wayland = wayland_named && ds::wayland_display_answers();
        const bool x_answered =
            x == ds::XDisplay::Accepts || x == ds::XDisplay::Refuses || x == ds::XDisplay::HangsUp;
        answered = answered || x_answered || wayland;
        const bool ready = x == ds::XDisplay::Accepts || wayland;
        const bool may_come = ready || x == ds::XDisplay::HangsUp || x == ds::XDisplay::NoAnswer ||
                              (wayland_named && !wayland);
        const bool last = !may_come || Clock::now() >= deadline;
        if (ready || last) {
            // SDL's X library connects just as libxcb did: where that failed, SDL's x11 would
            // only fail again (hearing a refusal twice, or waiting out a silent host twice).
            const int started = init_on_screen_video(x != ds::XDisplay::Accepts);
            if (started == 0 || last) return started;
        }
        x_try.connection.reset();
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
    if (const char* value = std::getenv(kVideoDriverVariable); value != nullptr && *value == '\0') {
        ::unsetenv(kVideoDriverVariable);
    }
    const LeakCheckPause pause;
    // A driver asked for by name (SDL_VIDEODRIVER) is SDL's to choose; else only the drivers
    // that show a window are tried, and none reaching a display ends the start.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool chosen_here = asked == nullptr || *asked == '\0';
    bool answered = false;
    const int started =
        chosen_here ? init_chosen_video(answered) : SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (chosen_here) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        if (chosen_here) {
            // SDL's own reason, where it gives one, after the display variables.
            const std::string_view reason = SDL_GetError();
            return tl::unexpected(FrameworkError::window(fmt::format(
                "{} ({}, {}){}{}",
                answered ? "the display refused the window" : "no display to show the window on",
                display_variable("DISPLAY"), display_variable("WAYLAND_DISPLAY"),
                reason.empty() ? "" : ": ", reason)));
        }
        return tl::unexpected(sdl_error("cannot start SDL video"));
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
