#pragma once
// The entity renderer of a fight: every entity's current sprite parts from the atlases of
// their sheets, in its own palette (or the fight's default one), at its position, mirrored
// by its facing, in draw order. Blood stains are also stamped into the background canvas,
// where they stay for the rest of the fight.

#include <span>
#include <tl/expected.hpp>
#include <vector>

#include "files/animation.hpp"
#include "piv.hpp"
#include "platform/ecs/world.hpp"
#include "platform/framework/graphics/image.hpp"
#include "scene.hpp"

namespace scenes::world {

// The parts that are neither Blood nor BloodStain, in list order.
std::vector<const files::SpriteImage*> images_without_blood(
    std::span<const files::SpriteImage> images);

// Draws on the current target under the current transforms; `background`, when given, gets
// the stains. The images made are kept in `game.image_cache` under sheet + "-" + palette name
// (the bare sheet name for an entity without a palette). A missing atlas, a colour past the
// palette and an image index past the atlas are fatal stops; drawing errors are returned.
tl::expected<void, platform::framework::FrameworkError> draw_entities(
    platform::ecs::World& world, std::span<const piv::Rgba> default_palette,
    const platform::framework::graphics::Canvas* background, game::Game& game,
    platform::framework::Context& ctx);

}  // namespace scenes::world
