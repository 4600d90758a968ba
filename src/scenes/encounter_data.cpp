/*
 * Checks a built fight's data against its limits and stops the program once, with every problem in
 * the report. It checks each kind's sheets against its atlas image counts. Knights' steps, fighter
 * frames and damage follow, then daggers as missiles and then the palette map. Last comes each
 * sheet's colours against the smallest palette any kind draws it with. The files are fetched from
 * the store again, and the atlases and animations come from the world's resources.
 */
#include "scenes/encounter_data.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "data_check.hpp"
#include "files/damage.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "game.hpp"
#include "platform/fatal.hpp"
#include "scenes/encounter_textures.hpp"
#include "sprite_data.hpp"

namespace scenes::encounter {

using platform::store::ResourceKey;

void check_fight_data(Context& ctx, game::Game& game, const platform::ecs::World& world,
                      std::span<const std::uint16_t> base_palette,
                      std::span<const piv::Rgba> default_palette) {
    using namespace data_check;
    Problems problems;
    const auto add = [&](Problems p) { problems.insert(problems.end(), p.begin(), p.end()); };

    // The set-up has loaded all of these already; the store answers from its cache.
    const auto movement = game.store.get<files::MovementMap>(ResourceKey("/movement.ron"), ctx);
    const auto damage = game.store.get<files::DamageMap>(ResourceKey("/damage.ron"), ctx);
    const auto palettes = game.store.get<files::PaletteMap>(ResourceKey("/palettes.yaml"), ctx);
    if (!movement) platform::fatal("error in movement.ron file", movement.error());
    if (!damage) platform::fatal("error loading damage.ron", damage.error());
    if (!palettes) platform::fatal("error loading palette.yaml", palettes.error());

    const auto& textures = world.resource<EncounterTextures>();
    std::map<std::string, std::size_t, std::less<>> image_counts;
    // Each sheet's image count is its atlas rectangle count, which check_sheets uses to catch
    // out-of-range image indices.
    for (const auto& [sheet, atlas] : textures) image_counts[sheet] = atlas.rects.size();

    for (const auto& [kind, animations] : world.resource<animation::SpriteData>()) {
        const std::string file = "/" + kind + ".ron";
        add(check_sheets(file, animations, image_counts));
        if (kind == "knight") {
            const auto steps = (*movement)->find(kind);
            // A knight with no movement entry has already stopped the program, so the knight
            // checks are skipped.
            if (steps == (*movement)->end()) continue;  // a fatal stop of the knights already
            add(check_steps("/movement.ron", kind, steps->second));
            const std::size_t walk =
                steps->second.x_axis.empty() ? 0 : steps->second.x_axis[0].size();
            add(check_fighter(file, animations, walk));
            add(check_damage("/damage.ron", **damage, kind, animations));
        } else if (kind == "dagger") {
            add(check_missile(file, animations));
        }
    }
    add(check_palette_map("/palettes.yaml", **palettes));
    // Knights are drawn through palettes as long as the base palette, the other kinds (the
    // thrown daggers) through the default palette.
    std::map<std::string, std::size_t> colours;
    for (const auto& [kind, animations] : world.resource<animation::SpriteData>()) {
        const std::size_t n = kind == "knight" ? base_palette.size() : default_palette.size();
        for (const auto& [name, anim] : animations)
            for (const files::Frame& frame : anim.frames)
                for (const files::SpriteImage& image : frame.images) {
                    auto [at, fresh] = colours.emplace(image.sheet, n);
                    // A sheet drawn by several kinds keeps the smallest palette length: lengths 16
                    // and 256 give 16.
                    if (!fresh) at->second = std::min(at->second, n);
                }
    }
    for (const auto& [sheet, n] : colours) {
        const auto atlas = textures.find(sheet);
        // A sheet with no atlas among the textures has no colours to check here.
        if (atlas != textures.end()) add(check_colours(sheet, atlas->second, n));
    }
    // Checking everything first and stopping once reports every broken limit together.
    if (!problems.empty())
        platform::fatal("the fight's data breaks its limits:\n" + report(problems));
}

}  // namespace scenes::encounter
