#pragma once
// The frame loop: tick the timer, hand the waiting window events to the key handlers, run the
// paced update, draw the scene stack and present, until a close request has been seen.

#include <tl/expected.hpp>

#include "game.hpp"
#include "main_state.hpp"
#include "platform/framework/event_source.hpp"

namespace event_loop {

using MainState = main_state::BasicMainState<game::Game>;

// One event, as the loop acts on it.
template <class World>
void dispatch(platform::framework::Context& ctx, main_state::BasicMainState<World>& state,
              const platform::framework::Event& event) {
    switch (event.type) {
        case platform::framework::Event::Type::CloseRequested:
            ctx.quit();
            break;
        case platform::framework::Event::Type::TextInput:
            state.text_input_event(event.character);
            break;
        case platform::framework::Event::Type::KeyDown:
            if (event.key != 0) state.key_down_event(event.key);
            break;
        case platform::framework::Event::Type::KeyUp:
            if (event.key != 0) state.key_up_event(event.key);
            break;
        case platform::framework::Event::Type::Other:
            break;
    }
}

// One frame without the present: tick, events, update, draw. `Events` has
// `std::optional<Event> poll()`.
template <class World, class Events>
void frame(platform::framework::Context& ctx, Events& events,
           main_state::BasicMainState<World>& state) {
    ctx.timer().tick();
    while (auto event = events.poll()) dispatch(ctx, state, *event);
    state.update(ctx.timer(), ctx);
    state.scenes().draw(ctx);
}

// Runs frames until a close request; the frame that saw it still updates, draws and presents.
// Returns present's error if it fails. `present` is `tl::expected<void, FrameworkError>(Context&)`.
template <class World, class Events, class Present>
tl::expected<void, platform::framework::FrameworkError> run(
    platform::framework::Context& ctx, Events& events, main_state::BasicMainState<World>& state,
    Present&& present) {
    while (ctx.is_running()) {
        frame(ctx, events, state);
        if (auto shown = present(ctx); !shown) return shown;
    }
    return {};
}

// The loop of the program, presenting to the window.
tl::expected<void, platform::framework::FrameworkError> event_loop_run(
    platform::framework::Context& ctx, platform::framework::EventSource& events, MainState& state);

}  // namespace event_loop
