#include "platform/framework/window.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
std::string on_screen_drivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (is_off_screen_driver(name)) continue;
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

// SDL's video start, telling whether anything was written on standard error meanwhile (a
// display library saying why it could not connect). What is written is passed on as it is.
int init_video_noting_messages(bool& said) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int notes = ::memfd_create("video-start", MFD_CLOEXEC);
    if (saved < 0 || notes < 0 || ::dup2(notes, STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        if (notes >= 0) ::close(notes);
        said = false;
        return SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    const off_t size = ::lseek(notes, 0, SEEK_END);
    said = size > 0;
    char buffer[4096];
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(notes, buffer, sizeof buffer, at);
        if (got <= 0) break;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n =
                ::write(STDERR_FILENO, buffer + put, static_cast<std::size_t>(got - put));
            if (n <= 0) break;
            put += n;
        }
        at += got;
    }
    ::close(notes);
    return started;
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
    if (chosen_here) {
        const std::string drivers = on_screen_drivers();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
    }
    // A display that is named but where nothing answers yet (a server still starting, or too
    // loaded to take the connection) gets a second, asked at its socket, which prints nothing.
    // Then SDL asks. A display that answers and refuses (no authorization) is final: its
    // library says why, once. One that answers and yet could not be reached, its library
    // saying nothing, is asked again within the same second.
    const bool display_named = chosen_here && display_socket::display_named();
    bool answered = display_named && display_socket::named_display_answers();
    int tries = 0;
    for (; display_named && !answered && tries < 10; ++tries) {
        SDL_Delay(100);
        answered = display_socket::named_display_answers();
    }
    bool said = false;
    int started = init_video_noting_messages(said);
    for (; started != 0 && answered && !said && tries < 10; ++tries) {
        SDL_Delay(100);
        started = init_video_noting_messages(said);
    }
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
