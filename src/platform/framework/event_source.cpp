/*
 * Turns SDL events into the program's Events, and makes SIGINT or SIGTERM end the loop like a
 * close button. The signal handlers only set an atomic flag. EventSource::poll checks that flag
 * first and answers it with one CloseRequested. After that it hands out events from a buffer,
 * which translate_event fills from one SDL event at a time. Because a text input can become
 * several events, the buffer is drained through next_ before SDL is polled again.
 */
#include "platform/framework/event_source.hpp"

#include <SDL.h>

#include <atomic>
#include <csignal>

#include "platform/framework/window.hpp"
#include "platform/utf8.hpp"

namespace platform::framework {

namespace {

// This flag is shared by the handlers and poll; it must be lock-free to be used from a signal
// handler, which the static_assert below checks at compile time.
std::atomic<bool> g_close_signal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_close_signal(int signal) {
    // exchange returns the old value: false on the first signal, which only raises the flag, and
    // true when a second arrives before poll has taken the flag down.
    if (g_close_signal.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

Event key_event(Event::Type type, SDL_Keycode key, bool repeat) {
    Event e;
    e.type = type;
    e.key = static_cast<KeyCode>(key);
    e.repeat = repeat;
    return e;
}

}  // namespace

void install_close_signal_handlers() {
    // The static local runs the lambda once per process, however many EventSources are built.
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = on_close_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        return true;
    }();
    (void)installed;
}

bool take_close_signal() { return g_close_signal.exchange(false); }

void translate_event(const SDL_Event& event, std::vector<Event>& out) {
    switch (event.type) {
        case SDL_QUIT:
            out.push_back({.type = Event::Type::CloseRequested});
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.push_back({.type = Event::Type::CloseRequested});
            } else {
                out.push_back({});
            }
            return;
        case SDL_KEYDOWN:
            out.push_back(
                key_event(Event::Type::KeyDown, event.key.keysym.sym, event.key.repeat != 0));
            return;
        case SDL_KEYUP:
            out.push_back(key_event(Event::Type::KeyUp, event.key.keysym.sym, false));
            return;
        case SDL_TEXTINPUT: {
            // SDL writes a NUL-terminated text into a fixed buffer; never read past it.
            const char* text = event.text.text;
            std::size_t length = 0;
            while (length < sizeof(event.text.text) && text[length] != '\0') ++length;
            for (const char32_t c : utf8::decode(std::string_view(text, length))) {
                Event e;
                e.type = Event::Type::TextInput;
                e.character = c;
                out.push_back(e);
            }
            return;
        }
        default:
            out.push_back({});
            return;
    }
}

EventSource::EventSource(std::shared_ptr<SdlVideo> video) : video_(std::move(video)) {
    install_close_signal_handlers();
}
EventSource::~EventSource() = default;
EventSource::EventSource(EventSource&&) noexcept = default;
EventSource& EventSource::operator=(EventSource&&) noexcept = default;

std::optional<Event> EventSource::poll() {
    if (take_close_signal()) return Event{.type = Event::Type::CloseRequested};
    // This is a loop because a text input that decodes to no characters appends nothing; SDL is
    // polled again until something lands in pending_ or SDL has nothing left.
    while (next_ == pending_.size()) {
        pending_.clear();
        next_ = 0;
        SDL_Event event;
        // A source without video never reads SDL and only ever reports the close signal.
        if (video_ == nullptr || SDL_PollEvent(&event) == 0) return std::nullopt;
        translate_event(event, pending_);
    }
    return pending_[next_++];
}

}  // namespace platform::framework
