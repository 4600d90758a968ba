#pragma once
// The data limits of a fight, checked once when it is built and before its first step: data
// that would break the rules of the fight is a fatal stop that names the file, the entry and
// the limit.

#include <cstdint>
#include <span>

#include "piv.hpp"
#include "platform/ecs/world.hpp"
#include "scene.hpp"

namespace scenes::encounter {

// Checks the animations, atlases, step tables, damage tables and palettes that the world's
// resources and its knights' templates were made from; every problem is reported at once.
void check_fight_data(Context& ctx, game::Game& game, const platform::ecs::World& world,
                      std::span<const std::uint16_t> base_palette,
                      std::span<const piv::Rgba> default_palette);

}  // namespace scenes::encounter
