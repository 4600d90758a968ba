/*
 * Runs the event loop headless against a scripted event source and a scene that logs every call,
 * then checks the order of input, update and draw calls and the loop's result. A fake clock,
 * advanced by the present callback, decides how many updates each frame gets. A close request ends
 * the loop only after the current frame is drawn and presented. An error from the present callback
 * ends the loop and becomes its result.
 */
#include "event_loop.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "platform/framework/keycodes.hpp"

namespace {

namespace keys = platform::framework::keys;
using platform::framework::Event;

// The world the scenes act on: the input state the loop reads, and a log each Recorder call
// appends to, so one string comparison checks the order of calls.
struct World {
    controls::ControlState input;
    std::string log;
};
using State = main_state::BasicMainState<World>;

// Logs each callback under a short tag and never changes scenes. This makes the log show exactly
// which calls reached the scene and in what order.
class Recorder : public State::Stack::Scene {
public:
    State::Stack::SceneChange update(World& w, platform::framework::Context&) override {
        w.log += "update;";
        return State::Stack::SceneChange::none();
    }
    tl::expected<void, platform::framework::FrameworkError> draw(
        World& w, platform::framework::Context&) override {
        w.log += "draw;";
        return {};
    }
    void input(World& w, const controls::InputEvent& e, bool started) override {
        // Tags a raw key as "raw", a text character as "char" and any other event as "effect",
        // then adds "+" when the input starts and "-" when it ends.
        w.log += std::string(std::holds_alternative<controls::RawKeyEvent>(e) ? "raw"
                             : std::holds_alternative<controls::CharEvent>(e) ? "char"
                                                                              : "effect") +
                 (started ? "+;" : "-;");
    }
    std::string_view name() const override { return "Main menu"; }
    bool draws_below() const override { return false; }
};

// Hands out one frame's events per frame: a frame ends where an empty batch stands.
struct ScriptedEvents {
    std::deque<std::vector<Event>> frames;
    std::size_t next = 0;
    // Gives out the front batch one event at a time. Once that batch is used up, the call returns
    // nullopt once and drops the batch, so the next call starts the next batch. With no batches
    // left, every call returns nullopt.
    std::optional<Event> poll() {
        if (frames.empty()) return std::nullopt;
        if (next < frames.front().size()) return frames.front()[next++];
        frames.pop_front();
        next = 0;
        return std::nullopt;
    }
};

// Presents is the frame counter. The clock starts at 0 and moves only when a frame is presented.
TEST(EventLoop, CloseRequestLetsTheFrameFinishThenEndsTheLoop) {
    double now = 0.0;
    auto ctx = platform::framework::Context::headless(platform::framework::Filesystem());
    ctx->timer() = platform::framework::Timer([&] { return now; });
    State::Stack stack{World{}};
    stack.push(std::make_unique<Recorder>());
    State state(controls::create_key_bindings(), std::move(stack));

    ScriptedEvents events;
    // First frame: a key press and its text event, then an event type and a key code 0 that the
    // expected log shows leave no trace.
    events.frames.push_back({Event{Event::Type::KeyDown, keys::Space},
                             Event{Event::Type::TextInput, 0, false, U' '},
                             Event{Event::Type::Other}, Event{Event::Type::KeyDown, 0}});
    // Second frame: the release, then the close request, then a release that comes after the close
    // and is never delivered.
    events.frames.push_back({Event{Event::Type::KeyUp, keys::Space},
                             Event{Event::Type::CloseRequested},
                             Event{Event::Type::KeyUp, keys::Return}});
    int presents = 0;
    const auto ran = event_loop::run(*ctx, events, state, [&](platform::framework::Context&) {
        ++presents;
        // 0.05 s at 1/30 s per update gives one update in the second frame, with half a period
        // carried over. The first frame, at time 0, gets none.
        now += 0.05;  // one and a half periods at 30 updates per second
        return tl::expected<void, platform::framework::FrameworkError>();
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(presents, 2);
    // Frame one has raw+, the bound effect's effect+ and char+, then draw but no update. Frame two
    // has only effect- for the release (no raw-), then one update and one draw. Nothing follows
    // the close.
    EXPECT_EQ(state.scenes().world().log, "raw+;effect+;char+;draw;effect-;update;draw;");
}

// With no events, the first present fails, so the loop stops after one frame and hands back that
// error unchanged.
TEST(EventLoop, PresentErrorEndsTheLoopWithIt) {
    auto ctx = platform::framework::Context::headless(platform::framework::Filesystem());
    State::Stack stack{World{}};
    stack.push(std::make_unique<Recorder>());
    State state(controls::create_key_bindings(), std::move(stack));
    ScriptedEvents events;
    const auto ran = event_loop::run(*ctx, events, state, [](platform::framework::Context&) {
        return tl::expected<void, platform::framework::FrameworkError>(
            tl::unexpected(platform::framework::FrameworkError::render("lost")));
    });
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().text(), "lost");
}

}  // namespace
