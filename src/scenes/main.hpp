#pragma once
// The boot scene: it lies at the bottom of the stack for the whole run and draws nothing;
// whenever it is the top scene it decides what comes next.

#include <cstdint>
#include <string>

#include "scene.hpp"

namespace scenes::main {

// The terrain file of an encounter: "wa1.t" to "wa8.t".
std::string terrain_file_name(std::uint32_t encounter_number);

class MainScene : public Scene {
public:
    SceneChange update(game::Game& game, platform::framework::Context& ctx) override;
    tl::expected<void, platform::framework::FrameworkError> draw(
        game::Game&, platform::framework::Context&) override {
        return {};
    }
    void input(game::Game&, const controls::InputEvent&, bool) override {}
    std::string_view name() const override { return "Main"; }
    bool draws_below() const override { return false; }
};

}  // namespace scenes::main
