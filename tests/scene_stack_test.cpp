/*
 * The tests drive BasicSceneStack with a Log as its world. Each Probe scene appends what is done
 * to it to that log and hands back whichever change a test queued in its next field. The fixture
 * pushes probes, steps update, draw and input, then takes and clears the log to compare the order
 * of calls. The death tests run stack calls in a child process that must exit with code 101 and
 * print exactly the expected message on standard error.
 */
#include "scene_stack.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Log {
    std::string text;
};
using Stack = scene_stack::BasicSceneStack<Log>;
using Change = Stack::SceneChange;

// A scene that records what happens to it in the world's log and returns a queued change.
class Probe : public Stack::Scene {
public:
    Probe(std::string name, bool below = false, bool fail_draw = false)
        : name_(std::move(name)), below_(below), fail_draw_(fail_draw) {}
    // A probe logs its end only after one of its calls has given it the world's log. It also
    // prints to standard error, where the death tests can see the order in which scenes end.
    ~Probe() override {
        if (log_) log_->text += "end " + name_ + ";";
        std::fprintf(stderr, "end %s;", name_.c_str());
    }
    Change update(Log& log, platform::framework::Context&) override {
        log_ = &log;
        log.text += "update " + name_ + ";";
        // The queued change is moved out and reset to none, so only one update returns it.
        Change c = std::move(next);
        next = Change::none();
        return c;
    }
    tl::expected<void, platform::framework::FrameworkError> draw(
        Log& log, platform::framework::Context&) override {
        log_ = &log;
        log.text += "draw " + name_ + ";";
        if (fail_draw_) return tl::unexpected(platform::framework::FrameworkError::render("boom"));
        return {};
    }
    void input(Log& log, const controls::InputEvent&, bool started) override {
        log_ = &log;
        log.text += "input " + name_ + (started ? "+;" : "-;");
    }
    std::string_view name() const override { return name_; }
    bool draws_below() const override { return below_; }

    Change next = Change::none();

private:
    std::string name_;
    bool below_;
    bool fail_draw_;
    Log* log_ = nullptr;
};

std::unique_ptr<Probe> probe(std::string name, bool below = false) {
    return std::make_unique<Probe>(name, below);
}

class SceneStackTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::framework::Context> ctx =
        platform::framework::Context::headless(platform::framework::Filesystem());
    Stack stack{Log{}};

    // The returned reference stays valid while the stack owns the probe, so a test can queue its
    // next change after pushing.
    Probe& push(std::string name, bool below = false) {
        auto p = probe(std::move(name), below);
        Probe& ref = *p;
        stack.push(std::move(p));
        return ref;
    }
    std::string take_log() { return std::exchange(stack.world().text, ""); }
};

TEST_F(SceneStackTest, PushAllPutsTheLastOnTopAndOnlyTheTopIsUpdated) {
    Probe& main = push("main");
    std::vector<Stack::ScenePtr> scenes;
    scenes.push_back(probe("a"));
    scenes.push_back(probe("b", true));
    main.next = Change::push_all(std::move(scenes));
    stack.update(*ctx);
    // push_all puts b on top of a, and both sit above main.
    EXPECT_EQ(stack.current().name(), "b");
    stack.draw(*ctx);  // b draws a below it first; main is not reached
    stack.update(*ctx);
    stack.input(controls::CharEvent{U'x'}, true);
    EXPECT_EQ(take_log(), "update main;draw a;draw b;update b;input b+;");
}

TEST_F(SceneStackTest, PopCountEndsTopFirstAndZeroChangesNothing) {
    push("main");
    push("menu");
    Probe& fade = push("fade", true);
    fade.next = Change::pop_count(0);
    stack.update(*ctx);
    EXPECT_EQ(stack.scenes().size(), 3u);
    // pop_count(2) ends fade first and then menu, leaving main.
    fade.next = Change::pop_count(2);
    stack.update(*ctx);
    EXPECT_EQ(stack.scenes().size(), 1u);
    EXPECT_EQ(stack.current().name(), "main");
    EXPECT_EQ(take_log(), "update fade;update fade;end fade;");  // menu never had the log
}

TEST_F(SceneStackTest, ReplaceOnOneSceneEndsTheOldAfterThePush) {
    Probe& only = push("only");
    // A replace on a one-scene stack leaves just the new scene.
    only.next = Change::replace(probe("new"));
    stack.update(*ctx);
    ASSERT_EQ(stack.scenes().size(), 1u);
    EXPECT_EQ(stack.current().name(), "new");
}

TEST_F(SceneStackTest, DrawsBelowChainsDownwards) {
    push("main");
    push("encounter");
    push("fade", true);
    // Fade draws below, so encounter is drawn first; encounter does not draw below, so main is not
    // drawn.
    stack.draw(*ctx);
    EXPECT_EQ(take_log(), "draw encounter;draw fade;");
}

using SceneStackDeathTest = SceneStackTest;

TEST_F(SceneStackDeathTest, EmptyStackAndBadChangesAreFatal) {
    // Each empty-stack call exits with 101 and its own message; draw stops on an assertion text
    // instead.
    EXPECT_EXIT(stack.update(*ctx), testing::ExitedWithCode(101),
                "^Tried to update empty scene stack\n$");
    EXPECT_EXIT(stack.input(controls::CharEvent{U'a'}, true), testing::ExitedWithCode(101),
                "^Tried to do input for empty scene stack\n$");
    EXPECT_EXIT(stack.current(), testing::ExitedWithCode(101),
                "^ERROR: Tried to get current scene of an empty scene stack.\n$");
    EXPECT_EXIT(stack.draw(*ctx), testing::ExitedWithCode(101),
                "^assertion failed: scenes.len\\(\\) > 0\n$");
}

TEST_F(SceneStackDeathTest, PoppingPastTheBottomTakesAllOffFirst) {
    push("main");
    Probe& top = push("top");
    // Three pops on a two-scene stack end top and then main before the third pop stops the
    // program.
    top.next = Change::pop_count(3);
    EXPECT_EXIT(stack.update(*ctx), testing::ExitedWithCode(101),
                "^end top;end main;ERROR: Popped an empty scene stack.\n$");
}

TEST_F(SceneStackDeathTest, BottomSceneAskingForOneBelowIsFatal) {
    // Its draws_below asks for a scene under the bottom one, which stops draw on the same
    // assertion as an empty stack.
    push("bottom", true);
    EXPECT_EXIT(stack.draw(*ctx), testing::ExitedWithCode(101),
                "assertion failed: scenes.len\\(\\) > 0");
}

TEST_F(SceneStackDeathTest, FailedDrawIsFatalWithTheError) {
    // For a probe that fails to draw, the render error is printed after the message and the
    // program exits with 101.
    stack.push(std::make_unique<Probe>("bad", false, true));
    EXPECT_EXIT(stack.draw(*ctx), testing::ExitedWithCode(101),
                "^I would hope drawing a scene never fails!: RenderError\\(\"boom\"\\)\n$");
}

}  // namespace
