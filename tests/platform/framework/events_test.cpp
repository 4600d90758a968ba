/*
 * Checks translate_event, which appends the framework Events for one SDL_Event to a vector, and
 * checks the close-signal flag. Quit and window-close become CloseRequested, and keys keep their
 * keycode and repeat flag. Text input gives one event per UTF-8 character, and other events give a
 * single Other. The signal test installs the handlers itself and relies on take_close_signal
 * clearing the flag it reads.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/framework/event_source.hpp"

using platform::framework::Event;
using platform::framework::translate_event;

namespace {
// translate_event appends rather than returning, so each call starts from an empty vector and the
// count is for that event alone.
std::vector<Event> translate(const SDL_Event& e) {
    std::vector<Event> out;
    translate_event(e, out);
    return out;
}

// The event is zero-initialised, so every field not set here is 0.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
}  // namespace

TEST(Events, TranslatesCloseKeysAndText) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEMOTION;

    for (const SDL_Event& e : {quit, close}) {
        SCOPED_TRACE(e.type);
        const auto out = translate(e);
        EXPECT_EQ(out.size(), 1u);
        if (out.size() != 1u) continue;
        EXPECT_EQ(out[0].type, Event::Type::CloseRequested);
    }
    for (const SDL_Event& e : {moved, mouse}) {
        SCOPED_TRACE(e.type);
        const auto out = translate(e);
        EXPECT_EQ(out.size(), 1u);
        if (out.size() != 1u) continue;
        EXPECT_EQ(out[0].type, Event::Type::Other);
    }

    const auto down = translate(key(SDL_KEYDOWN, SDLK_KP_8, 1));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Event::Type::KeyDown);
    EXPECT_EQ(down[0].key, SDLK_KP_8);
    EXPECT_TRUE(down[0].repeat);
    const auto unknown = translate(key(SDL_KEYUP, SDLK_UNKNOWN, 0));
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].type, Event::Type::KeyUp);
    // SDLK_UNKNOWN is keycode 0, and a key-up with it is still passed on.
    EXPECT_EQ(unknown[0].key, 0);
}

TEST(Events, TextInputGivesOneEventPerCharacterAndNeverReadsPastItsBuffer) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // "\xC3\xA9" is the two-byte UTF-8 form of U+00E9, so three bytes give two characters.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "a\xC3\xA9");
    const auto out = translate(text);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Event::Type::TextInput);
    EXPECT_EQ(out[0].character, U'a');
    EXPECT_EQ(out[1].character, U'\u00E9');

    std::memset(text.text.text, 'x', sizeof(text.text.text));  // no terminating NUL
    // Every 'x' becomes its own event and nothing past the array is read, so the count equals the
    // buffer's size.
    EXPECT_EQ(translate(text).size(), sizeof(text.text.text));
}

TEST(Events, SigintAndSigtermRaiseTheCloseFlagOncePerSignal) {
    // raise returns only after the handler has run, so the flag is already set when
    // take_close_signal is called. A second take finds it cleared.
    platform::framework::install_close_signal_handlers();
    EXPECT_FALSE(platform::framework::take_close_signal());
    for (const int sig : {SIGINT, SIGTERM}) {
        std::raise(sig);
        EXPECT_TRUE(platform::framework::take_close_signal());
        EXPECT_FALSE(platform::framework::take_close_signal());
    }
}
