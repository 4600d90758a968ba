#pragma once
// What the frame loop drives: the key bindings and the scene stack. The key handlers deliver
// events to the top scene before the control table changes, so a scene sees the table as it
// was before the press or release it is told about.

#include <cstdint>
#include <string_view>

#include "controls.hpp"
#include "platform/framework/context.hpp"
#include "platform/framework/timer.hpp"
#include "scene_stack.hpp"

namespace main_state {

inline constexpr std::uint32_t kEncounterUpdateRate = 18;
inline constexpr std::uint32_t kUpdateRate = 30;

// Updates per second while a scene of this name is on top.
constexpr std::uint32_t update_rate(std::string_view top_scene_name) {
    return top_scene_name == "Encounter" ? kEncounterUpdateRate : kUpdateRate;
}

// Drains the timer's whole periods at `rate`; runs `update` on the first one only, so at most
// one update runs per frame and time piled up beyond one period is dropped. True if it ran.
template <class F>
bool paced_update(platform::framework::Timer& timer, std::uint32_t rate, F&& update) {
    bool ran = false;
    while (timer.check_update_time(rate)) {
        if (!ran) {
            ran = true;
            update();
        }
    }
    return ran;
}

// World: the Game, or anything with an `input` control table.
template <class World>
class BasicMainState {
public:
    using Stack = scene_stack::BasicSceneStack<World>;

    BasicMainState(controls::KeyBindings key_bindings, Stack scenes)
        : key_bindings_(std::move(key_bindings)), scenes_(std::move(scenes)) {}

    Stack& scenes() { return scenes_; }
    const controls::KeyBindings& key_bindings() const { return key_bindings_; }

    // The paced update of one frame, on the given timer.
    void update(platform::framework::Timer& timer, platform::framework::Context& ctx) {
        const std::uint32_t rate = update_rate(scenes_.current().name());
        paced_update(timer, rate, [&] { scenes_.update(ctx); });
    }

    void key_down_event(platform::framework::KeyCode key) {
        scenes_.input(controls::RawKeyEvent{key}, true);
        const auto it = key_bindings_.find(key);
        if (it == key_bindings_.end()) return;
        scenes_.input(controls::EffectEvent{it->second}, true);
        scenes_.world().input.apply_effect(it->second, true);
    }

    void key_up_event(platform::framework::KeyCode key) {
        const auto it = key_bindings_.find(key);
        if (it == key_bindings_.end()) return;
        scenes_.input(controls::EffectEvent{it->second}, false);
        scenes_.world().input.apply_effect(it->second, false);
    }

    void text_input_event(char32_t character) {
        scenes_.input(controls::CharEvent{character}, true);
    }

private:
    controls::KeyBindings key_bindings_;
    Stack scenes_;
};

}  // namespace main_state
