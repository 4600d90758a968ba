#include "platform/framework/window.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/framework/leak_check.hpp"

namespace platform::framework {

namespace {

std::atomic<bool> g_window_open{false};

FrameworkError sdl_error(std::string_view what) {
    return FrameworkError::window(fmt::format("{}: {}", what, SDL_GetError()));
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

}  // namespace

tl::expected<std::shared_ptr<SdlVideo>, FrameworkError> SdlVideo::acquire() {
    // The framework catches SIGINT and SIGTERM itself (event_source).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const LeakCheckPause pause;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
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
    if (conf.vsync) {
        w->needs_pacing_ = SDL_GL_SetSwapInterval(1) != 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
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
