/*
 * Builds the knights that open a fight and creates their spawners in the ECS world. place_knights
 * walks the player indices and takes each start x from START_X and each row from the rotating lane
 * counter in Game. It then has build_spawn_template load the kind's animations, palettes and
 * walking tables from the store into a SpawnPool, and attaches that player's controller ids. With
 * exactly one player, a computer-driven knight follows on the next lane. A missing resource or
 * entry ends the run through fatal instead of returning an error.
 */
#include "scenes/encounter_knights.hpp"

#include <string>

#include "combat/components/health.hpp"
#include "combat/knight_palettes.hpp"
#include "files/animation.hpp"
#include "files/error.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "game.hpp"
#include "piv.hpp"
#include "platform/checked.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"
#include "platform/wrapping.hpp"

using platform::framework::Context;

namespace scenes::encounter {

using combat::components::movement::ControlIds;
using combat::components::spawn::SpawnPool;
using platform::fatal;
using platform::store::ResourceKey;

// The split is the middle of the 320-wide screen: START_X 250 and 240 give -1 (facing left), while
// 30 and 40 give 1.
std::int8_t facing_for(std::int32_t x) { return x < 160 ? 1 : -1; }

std::map<std::size_t, ControlIds> controller_bindings() {
    std::map<std::size_t, ControlIds> out;
    // Only indices 0 to 3 get an entry, so place_knights' bindings.at(index) throws for a fifth
    // player.
    for (std::uint8_t i = 0; i < 4; ++i) out[i] = combat::components::movement::player_controls(i);
    return out;
}

// Example with ymax 150: rest 50, half 25, quarter 12, top 103, so lane 0 is 140, lane 1 is 115
// and lane 2 is 128. Any lane above 2 falls to the default branch and gets lane 2's row. With ymax
// 210, rest is -10, half -5 and quarter -2.
std::int32_t lane_y(std::uint32_t lane, std::uint32_t ymax) {
    // Signed 32-bit arithmetic, wrapping; the divisions truncate toward zero.
    const auto y = static_cast<std::int32_t>(ymax);
    const std::int32_t rest = platform::wrapping::sub(200, y);
    const std::int32_t half = rest / 2;
    const std::int32_t quarter = rest / 4;
    const std::int32_t top = platform::wrapping::sub(y, 47);
    using platform::wrapping::add;
    switch (lane) {
        case 0:
            return add(add(top, half), quarter);
        case 1:
            return add(top, quarter);
        default:
            return add(top, half);
    }
}

std::uint32_t take_lane(game::Game& game) {
    // The modulo keeps the lane in 0 to 2 whatever the counter holds. The stored lane + 1 may be
    // 3, which the next call's modulo wraps: a counter of 5 gives lane 2 and stores 3, and the
    // next call gives lane 0.
    const std::uint32_t lane = game.start_lane % 3;
    game.start_lane = lane + 1;
    return lane;
}

combat::components::ai::AiState black_knight_ai() {
    return {"black_knight", std::nullopt, 80, 100, 4};
}

SpawnPool build_spawn_template(Context& ctx, platform::store::Store& store,
                               std::string_view unit_kind, std::span<const std::uint16_t> base,
                               std::string_view palette_name, std::int32_t x, std::int32_t y,
                               std::int8_t facing) {
    const std::string kind(unit_kind);
    // The kind names the resource, so "knight" reads "/knight.ron".
    auto animations = store.get<files::AnimationMap>(ResourceKey("/" + kind + ".ron"), ctx);
    if (!animations)
        fatal("failed result: the animations of " + platform::debug::quote(kind) +
                  " could not be loaded",
              animations.error());
    auto palettes = store.get<files::PaletteMap>(ResourceKey("/palettes.yaml"), ctx);
    if (!palettes) fatal("error loading palette.yaml", palettes.error());
    auto movement = store.get<files::MovementMap>(ResourceKey("/movement.ron"), ctx);
    if (!movement) fatal("error in movement.ron file", movement.error());

    // The walking tables are looked up by the unit kind, not by the palette name.
    const auto steps = (*movement)->find(kind);
    if (steps == (*movement)->end()) fatal("could not lookup movement data");

    SpawnPool pool = SpawnPool::create(kind, x, y, facing);
    pool.unit_template.position = {x, y};
    pool.unit_template.state.direction = facing;
    pool.set_walking_steps(steps->second);

    const auto entrance = (*animations)->find("entrance");
    if (entrance == (*animations)->end())
        fatal("missing map entry: the animations of " + platform::debug::quote(kind) +
              " have no \"entrance\"");
    const std::string of = " (\"entrance\" of " + platform::debug::quote(kind) + ")";
    pool.set_draw(
        platform::checked::at(entrance->second.frames, 0, platform::checked::Words::index_first(of))
            .images,
        "entrance", 1);

    const auto colours = (*palettes)->find(std::string(palette_name));
    if (colours == (*palettes)->end()) fatal("no palette");
    pool.set_palette(std::string(palette_name), piv::palette_with_swap(base, colours->second));
    return pool;
}

void place_knights(Context& ctx, game::Game& game, platform::ecs::World& world,
                   std::span<const std::uint16_t> base_palette, std::uint32_t ymax) {
    using combat::components::health::MustLive;
    const std::map<std::size_t, ControlIds> bindings = controller_bindings();
    // Players take indices from 0 upward. A count of 0 or less runs no iteration and is stopped
    // after the loop, so no spawner is created before that fatal stop.
    for (std::int32_t i = 0; i < game.players; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::int32_t x =
            platform::checked::at(START_X, index, platform::checked::Words::index_first());
        // Lanes are taken in spawn order: with start_lane 0, two players get lanes 0 and 1.
        const std::int32_t y = lane_y(take_lane(game), ymax);
        SpawnPool pool =
            build_spawn_template(ctx, game.store, "knight", base_palette,
                                 combat::knight_palettes::kPlayers[index], x, y, facing_for(x));
        const ControlIds ids = bindings.at(index);
        // The controller starts from zeros and false, and only the axis and button ids come from
        // the player's binding.
        pool.unit_template.controller = combat::components::movement::Controller{
            0, 0, false, ids.x_axis, ids.y_axis, ids.button};
        world.create_with(std::move(pool), MustLive{});
    }
    if (game.players < 1) fatal("missing value: a fight needs at least one player");
    if (game.players == 1) {
        const std::int32_t y = lane_y(take_lane(game), ymax);
        SpawnPool pool =
            build_spawn_template(ctx, game.store, "knight", base_palette,
                                 combat::knight_palettes::kBlackKnight, kBlackKnightX, y, 1);
        // The black knight gets an AI state instead of a controller.
        pool.unit_template.ai = black_knight_ai();
        world.create_with(std::move(pool), MustLive{});
    }
}

}  // namespace scenes::encounter
