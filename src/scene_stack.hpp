/*
 * Generic over the World it shares, the stack keeps each scene in a unique_ptr with the top at the
 * back of a vector. update runs the top scene's update and only afterwards has apply carry out the
 * returned BasicSceneChange, a Tagged value over six alternatives built by the static helpers;
 * draw goes through draw_scenes, which recurses from the top down so the lowest drawn scene is
 * drawn first. An empty stack where a scene is needed leads to platform::fatal rather than an
 * error value.
 */
#pragma once
// The scene stack: it owns the scenes and the shared world (the Game). Only the top scene is
// updated and receives input; a scene changes the stack only through what its update returns.
// Drawing starts at the top and reaches down while a scene asks for the one below it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <variant>
#include <vector>

#include "controls.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/context.hpp"
#include "platform/framework/error.hpp"
#include "platform/tagged.hpp"

namespace scene_stack {

template <class World>
class BasicScene;

// The alternatives sit in their own struct so BasicSceneChange can inherit them, letting apply
// name them as SceneChange::Push and so on; Tag must list them in the same order as
// SceneChangeBase, since tag() casts the variant's index.
template <class World>
struct SceneChangeVariants {
    struct None {};
    struct Push {
        std::unique_ptr<BasicScene<World>> scene;
    };
    struct PushAll {
        std::vector<std::unique_ptr<BasicScene<World>>> scenes;
    };
    struct Replace {
        std::unique_ptr<BasicScene<World>> scene;
    };
    struct Pop {};
    struct PopCount {
        std::uint32_t count;
    };
    enum class Tag : std::uint8_t { None, Push, PushAll, Replace, Pop, PopCount };
};

template <class V>
using SceneChangeBase =
    platform::Tagged<typename V::Tag, typename V::None, typename V::Push, typename V::PushAll,
                     typename V::Replace, typename V::Pop, typename V::PopCount>;

// What an update asks of the stack; made from a variant or by the functions below.
template <class World>
struct BasicSceneChange : SceneChangeVariants<World>, SceneChangeBase<SceneChangeVariants<World>> {
    using Variants = SceneChangeVariants<World>;
    using Base = SceneChangeBase<Variants>;
    using Base::Base;

    // Each helper returns an alternative that becomes a change through Tagged's implicit
    // constructor.
    static BasicSceneChange none() { return typename Variants::None{}; }
    static BasicSceneChange push(std::unique_ptr<BasicScene<World>> s) {
        return typename Variants::Push{std::move(s)};
    }
    static BasicSceneChange push_all(std::vector<std::unique_ptr<BasicScene<World>>> s) {
        return typename Variants::PushAll{std::move(s)};
    }
    static BasicSceneChange replace(std::unique_ptr<BasicScene<World>> s) {
        return typename Variants::Replace{std::move(s)};
    }
    static BasicSceneChange pop() { return typename Variants::Pop{}; }
    static BasicSceneChange pop_count(std::uint32_t n) { return typename Variants::PopCount{n}; }
};

template <class World>
class BasicScene {
public:
    virtual ~BasicScene() = default;
    virtual BasicSceneChange<World> update(World& world, platform::framework::Context& ctx) = 0;
    virtual tl::expected<void, platform::framework::FrameworkError> draw(
        World& world, platform::framework::Context& ctx) = 0;
    virtual void input(World& world, const controls::InputEvent& event, bool started) = 0;
    virtual std::string_view name() const = 0;
    // True when the stack should draw the scene below before this one.
    virtual bool draws_below() const = 0;
};

template <class World>
class BasicSceneStack {
public:
    using Scene = BasicScene<World>;
    using SceneChange = BasicSceneChange<World>;
    using ScenePtr = std::unique_ptr<Scene>;

    explicit BasicSceneStack(World world) : world_(std::move(world)) {}

    World& world() { return world_; }
    const std::vector<ScenePtr>& scenes() const { return scenes_; }

    // Public, so a first scene can be put on before update or input, which need at least one.
    void push(ScenePtr scene) { scenes_.push_back(std::move(scene)); }

    Scene& current() {
        if (scenes_.empty())
            platform::fatal("ERROR: Tried to get current scene of an empty scene stack.");
        return *scenes_.back();
    }

    void update(platform::framework::Context& ctx) {
        if (scenes_.empty()) platform::fatal("Tried to update empty scene stack");
        // The change is applied only after the scene's update has returned, so no scene is popped
        // or destroyed during its own update.
        apply(scenes_.back()->update(world_, ctx));
    }

    void input(const controls::InputEvent& event, bool started) {
        if (scenes_.empty()) platform::fatal("Tried to do input for empty scene stack");
        scenes_.back()->input(world_, event, started);
    }

    // Draws the whole stack.
    void draw(platform::framework::Context& ctx) {
        draw_scenes(scenes_.data(), scenes_.size(), world_, ctx);
    }

    // Draws the last of `count` scenes after the ones below it that it asks for.
    static void draw_scenes(ScenePtr* scenes, std::size_t count, World& world,
                            platform::framework::Context& ctx) {
        if (count == 0) platform::fatal("assertion failed: scenes.len() > 0");
        Scene& top = *scenes[count - 1];
        // Lower scenes are drawn first: with bottom, middle, top where top draws below and middle
        // does not, middle is drawn, then top, and bottom is skipped.
        if (top.draws_below()) draw_scenes(scenes, count - 1, world, ctx);
        if (auto drawn = top.draw(world, ctx); !drawn) {
            platform::fatal("I would hope drawing a scene never fails!", drawn.error());
        }
    }

private:
    ScenePtr pop_one() {
        if (scenes_.empty()) platform::fatal("ERROR: Popped an empty scene stack.");
        ScenePtr top = std::move(scenes_.back());
        scenes_.pop_back();
        return top;
    }

    // None matches no branch and leaves the stack as it is.
    void apply(SceneChange change) {
        std::visit(
            [this](auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, typename SceneChange::Push>) {
                    push(std::move(c.scene));
                } else if constexpr (std::is_same_v<C, typename SceneChange::PushAll>) {
                    for (auto& s : c.scenes) push(std::move(s));
                } else if constexpr (std::is_same_v<C, typename SceneChange::Replace>) {
                    // The old scene is taken off before the new one goes on and destroyed only
                    // after, so its destructor runs with the new scene already on the stack; on an
                    // empty stack this reaches fatal.
                    ScenePtr old = pop_one();
                    push(std::move(c.scene));
                    old.reset();
                } else if constexpr (std::is_same_v<C, typename SceneChange::Pop>) {
                    pop_one().reset();
                } else if constexpr (std::is_same_v<C, typename SceneChange::PopCount>) {
                    // A count of 0 pops nothing; a count above the stack's size pops every scene
                    // and then reaches fatal.
                    for (std::uint32_t i = 0; i < c.count; ++i) pop_one().reset();
                }
            },
            change.variant());
    }

    // Declared before scenes_, so on destruction the scenes go first while the world still exists.
    World world_;
    std::vector<ScenePtr> scenes_;
};

}  // namespace scene_stack
