#include "platform/framework/event_source.hpp"

#include <atomic>
#include <csignal>

#include "platform/framework/window.hpp"

namespace platform::framework {

namespace {

std::atomic<bool> g_close_signal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_close_signal(int signal) {
    if (g_close_signal.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

Event key_event(Event::Type type, SDL_Keycode key, bool repeat) {
    Event e;
    e.type = type;
    e.key = static_cast<KeyCode>(key);
    e.repeat = repeat;
    return e;
}

}  // namespace

void install_close_signal_handlers() {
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

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0;
        // The allowed range of the second byte rules out overlong forms, surrogates and
        // values above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        std::size_t used = 1;
        bool ok = length != 0;
        for (; ok && used < length; ++used) {
            if (i + used >= text.size()) {
                ok = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i + used]);
            const bool in_range = used == 1 ? (byte >= low && byte <= high) : continuation(byte);
            if (!in_range) {
                ok = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        out.push_back(ok ? value : U'\uFFFD');
        i += used;
    }
    return out;
}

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
            for (const char32_t c : decode_utf8(std::string_view(text, length))) {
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
    while (next_ == pending_.size()) {
        pending_.clear();
        next_ = 0;
        SDL_Event event;
        if (video_ == nullptr || SDL_PollEvent(&event) == 0) return std::nullopt;
        translate_event(event, pending_);
    }
    return pending_[next_++];
}

}  // namespace platform::framework
