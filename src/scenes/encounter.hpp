#pragma once
// The scene of a fight: its entity world, the dispatcher of the combat systems, the background
// canvas (the terrain's picture and scenery, later the blood stains) and the palette of the
// entities that have none of their own. Built once per fight, run at nine logic steps a
// second, drawn every frame with an outline overlay of the hit boxes.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "files/error.hpp"
#include "piv.hpp"
#include "platform/ecs/dispatcher.hpp"
#include "platform/ecs/world.hpp"
#include "platform/framework/graphics/image.hpp"
#include "scene.hpp"

namespace scenes::encounter {

class EncounterScene : public Scene {
public:
    // Builds the fight: the world with its resources, the background canvas, one spawn pool
    // per knight, the dispatcher. `unit_kinds` decide which animations and atlases the world
    // holds; `background` names the picture and `terrain` the terrain file. Missing or broken
    // data files are fatal stops; drawing failures and a bad colour swap are returned.
    static tl::expected<std::unique_ptr<EncounterScene>, files::LoadError> create(
        platform::framework::Context& ctx, game::Game& game,
        std::span<const std::string> unit_kinds, std::string_view background,
        std::string_view terrain);

    // Every second call runs one logic step; the fade-out is pushed in the 36th step that
    // finds the fight over.
    SceneChange update(game::Game& game, platform::framework::Context& ctx) override;
    // On a black frame, clipped to the 320 x 200 picture: background canvas, entities,
    // outlines of the body and weapon boxes. Nothing drawn past the picture's edge shows, so
    // the window outside it stays black.
    tl::expected<void, platform::framework::FrameworkError> draw(
        game::Game& game, platform::framework::Context& ctx) override;
    // Units are steered only through the control table.
    void input(game::Game&, const controls::InputEvent&, bool) override {}
    std::string_view name() const override { return "Encounter"; }
    bool draws_below() const override { return false; }

    // One logic step (the update's second half): maintenance, controls, dispatch, end check.
    SceneChange logic_step(game::Game& game);
    // The outline overlay alone.
    tl::expected<void, platform::framework::FrameworkError> draw_overlay(
        platform::framework::Context& ctx) const;

    platform::ecs::World& world() { return world_; }
    const platform::ecs::World& world() const { return world_; }
    const platform::framework::graphics::Canvas& background() const { return *background_; }
    const std::vector<piv::Rgba>& default_palette() const { return default_palette_; }
    std::uint32_t tick_toggle() const { return tick_toggle_; }
    std::uint32_t end_counter() const { return end_counter_; }

    EncounterScene() = default;

private:
    platform::ecs::World world_;
    std::optional<platform::ecs::Dispatcher> dispatcher_;
    std::optional<platform::framework::graphics::Canvas> background_;
    std::vector<piv::Rgba> default_palette_;
    std::uint32_t tick_toggle_ = 0;
    std::uint32_t end_counter_ = 0;
};

// The logic steps for which a fight stays on screen once it is over, the step that ended it
// included.
inline constexpr std::uint32_t kEndSteps = 36;

// The practice encounter's unit kinds.
const std::vector<std::string>& practice_unit_kinds();

}  // namespace scenes::encounter
