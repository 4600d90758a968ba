#pragma once
// The knights of a fight: one spawner per player (and, for a single player, one for the
// computer's black knight), each holding a spawn pool whose template describes the knight,
// and the spawner carrying the MustLive marker that the end-of-combat check counts.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "combat/components/ai.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/spawn.hpp"
#include "platform/ecs/world.hpp"
#include "scene.hpp"

namespace scenes::encounter {

// Per player index 0 to 3: start x (the colour list it wears is in
// combat/knight_palettes.hpp). The facing follows from x: right below 160, else left.
inline constexpr std::array<std::int32_t, 4> START_X{250, 30, 240, 40};
inline constexpr std::int32_t kBlackKnightX = 30;

std::int8_t facing_for(std::int32_t x);

// The control ids that player i's keys drive (combat::components::movement::player_controls),
// per player index 0 to 3.
std::map<std::size_t, combat::components::movement::ControlIds> controller_bindings();

// The start row of lane 0, 1 or 2 on a terrain whose largest header value is `ymax`.
std::int32_t lane_y(std::uint32_t lane, std::uint32_t ymax);
// The lane the next knight takes; moves `game.start_lane` on.
std::uint32_t take_lane(game::Game& game);

// The computer opponent's mind at spawn: no target yet.
combat::components::ai::AiState black_knight_ai();

// A knight's spawn pool: position, facing, walking tables of the kind, the first frame of its
// "entrance" animation, and its colours (the base palette with entries 6 to 8 replaced by
// the palette's three words). Missing data is a fatal stop.
combat::components::spawn::SpawnPool build_spawn_template(
    platform::framework::Context& ctx, platform::store::Store& store, std::string_view unit_kind,
    std::span<const std::uint16_t> base, std::string_view palette_name, std::int32_t x,
    std::int32_t y, std::int8_t facing);

// One spawner per player, then the black knight for a single player, created directly in
// the world in that order.
void place_knights(platform::framework::Context& ctx, game::Game& game, platform::ecs::World& world,
                   std::span<const std::uint16_t> base_palette, std::uint32_t ymax);

}  // namespace scenes::encounter
