#pragma once
// The window's event source: pending SDL events translated into the program's `Event`s.
// SIGINT and SIGTERM count as a close request too, so that Ctrl+C ends the loop cleanly.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/framework/events.hpp"

// SDL's event, by reference only: the window system's headers stay out of the program's.
union SDL_Event;

namespace platform::framework {

class SdlVideo;

class EventSource {
public:
    // Needs the video subsystem that the window brought up; keeps it alive.
    explicit EventSource(std::shared_ptr<SdlVideo> video);
    ~EventSource();
    EventSource(EventSource&&) noexcept;
    EventSource& operator=(EventSource&&) noexcept;

    // The next waiting event in arrival order, or nothing when none is waiting. A caught
    // SIGINT or SIGTERM comes first, as one CloseRequested.
    std::optional<Event> poll();

private:
    std::shared_ptr<SdlVideo> video_;
    std::vector<Event> pending_;
    std::size_t next_ = 0;
};

// One SDL event as the program's events, appended to `out`: nothing, one event, or one per
// character of a text input.
void translate_event(const SDL_Event& event, std::vector<Event>& out);

// SIGINT and SIGTERM handlers that only raise a flag; installed once per process. A second
// signal while the flag is still up gives the signal its default action again and re-raises
// it, so that a program that no longer polls can still be stopped.
void install_close_signal_handlers();
// True once per caught signal: takes the flag down.
bool take_close_signal();

}  // namespace platform::framework
