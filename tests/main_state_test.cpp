/*
 * Tests main_state::BasicMainState with a World that holds a ControlState and a Recorder scene.
 * The Recorder logs each input event together with the axis and button state it saw. The main
 * state turns key and text events into raw, char and effect events through the bindings from
 * controls::create_key_bindings. Each event reaches the top scene before the control table
 * changes. update runs the scenes at a rate taken from the top scene's name, at most once per
 * frame.
 */
#include "main_state.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/framework/keycodes.hpp"

namespace {

namespace keys = platform::framework::keys;
using platform::framework::Timer;

// log accumulates the Recorder's event lines, and updates counts calls to the scene's update.
struct World {
    controls::ControlState input;
    std::string log;
    int updates = 0;
};
using State = main_state::BasicMainState<World>;

// Records every event with the table's axis 1 and button 0 as the scene saw them.
class Recorder : public State::Stack::Scene {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    // Counting here lets the rate test see how many updates one frame ran.
    State::Stack::SceneChange update(World& w, platform::framework::Context&) override {
        ++w.updates;
        return State::Stack::SceneChange::none();
    }
    tl::expected<void, platform::framework::FrameworkError> draw(
        World&, platform::framework::Context&) override {
        return {};
    }
    void input(World& w, const controls::InputEvent& e, bool started) override {
        std::string what;
        if (std::holds_alternative<controls::RawKeyEvent>(e)) what = "raw";
        if (std::holds_alternative<controls::CharEvent>(e)) what = "char";
        if (const auto* fx = std::get_if<controls::EffectEvent>(&e))
            what = controls::debug_form(fx->effect);
        // Each entry is the kind, + for started or - for ended, then axis 1's raw value as an int,
        // and B if button 0 is pressed, e.g. "Axis(1, true)+[0]".
        w.log += what + (started ? "+" : "-") + "[" + std::to_string(int(w.input.get_axis_raw(1))) +
                 (w.input.button_pressed(0) ? "B" : "") + "] ";
    }
    std::string_view name() const override { return name_; }
    bool draws_below() const override { return false; }

private:
    std::string name_;
};

// The top scene's name matters, because the update rate is chosen from it.
State make_state(std::string top = "Main menu") {
    State::Stack stack{World{}};
    stack.push(std::make_unique<Recorder>(std::move(top)));
    return State(controls::create_key_bindings(), std::move(stack));
}

TEST(MainState, BoundKeysReachTheSceneBeforeTheTableChanges) {
    State s = make_state();
    s.key_down_event(keys::Right);
    s.key_down_event(keys::Right);  // an auto-repeat is a press like the first
    s.key_up_event(keys::Right);
    s.key_down_event(keys::Space);
    s.text_input_event(U' ');
    s.key_up_event(keys::Space);
    // Presses send the raw event then the effect; releases send only the effect. Each sees the
    // table as it was before that event: the first Right press sees 0, the repeat sees 1, and the
    // release still sees 1 before the axis returns to 0.
    EXPECT_EQ(s.scenes().world().log,
              "raw+[0] Axis(1, true)+[0] raw+[1] Axis(1, true)+[1] Axis(1, true)-[1] "
              "raw+[0] Button(0)+[0] char+[0B] Button(0)-[0B] ");
    EXPECT_EQ(s.scenes().world().input.get_axis_raw(1), 0.0f);
}

TEST(MainState, UnboundKeysSendOnlyTheRawPressAndChangeNothing) {
    State s = make_state();
    s.key_down_event(keys::Return);
    s.key_up_event(keys::Return);
    EXPECT_EQ(s.scenes().world().log, "raw+[0] ");
    EXPECT_TRUE(s.scenes().world().input.axes().empty());
    EXPECT_TRUE(s.scenes().world().input.buttons().empty());
}

TEST(MainState, UpdateRateFollowsTheTopSceneName) {
    EXPECT_EQ(main_state::update_rate("Encounter"), 18u);
    EXPECT_EQ(main_state::update_rate("Fade in"), 30u);
    EXPECT_EQ(main_state::update_rate("Main menu"), 30u);
    // The name match is case-sensitive: lowercase "encounter" gets the default 30.
    EXPECT_EQ(main_state::update_rate("encounter"), 30u);
}

TEST(MainState, AtMostOneUpdatePerFrameAndSurplusTimeIsDropped) {
    double now = 0.0;
    Timer timer([&] { return now; });
    auto ctx = platform::framework::Context::headless(platform::framework::Filesystem());

    struct Case {
        const char* top;
        double frame;
        int updates;
        double residual_at_most;
    };
    // For the last case, 1.5 / 30 s is 0.05 s, which is under one 18 Hz period of about 0.0556 s.
    // So no update runs and the residual may stay at 0.05, within one period; the 1e-9 absorbs
    // rounding.
    const Case cases[] = {
        {"Main menu", 3.5 / 30, 1, 1.0 / 30},  // three periods accumulated: one update
        {"Main menu", 0.5 / 30, 0, 1.0 / 30},  // less than one period: none
        {"Encounter", 1.5 / 18, 1, 1.0 / 18},  // the encounter's slower rate
        {"Encounter", 1.5 / 30, 0,
         1.0 / 18 + 1e-9},  // one and a half 30 Hz periods are less than one at 18 Hz
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        State s = make_state(c.top);
        now = 0.0;
        // The timer is rebuilt at now = 0 for each case, so time from earlier cases does not carry
        // over. The lambda reads now by reference, so the assignment that follows moves the clock.
        timer = Timer([&] { return now; });
        now = c.frame;
        timer.tick();
        s.update(timer, *ctx);
        EXPECT_EQ(s.scenes().world().updates, c.updates) << c.top << " " << c.frame;
        EXPECT_LE(timer.residual(), c.residual_at_most) << c.top << " " << c.frame;
    }
}

}  // namespace
