#pragma once
// Checks of the limits that combat, menus and text drawing need of their data, beyond what
// the readers accept: animations, walking step tables, damage tables, palettes and fonts.
// Each check returns every problem it finds (none for sound data), so that a caller can
// report them all at once with the file and the entry they concern.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/animation.hpp"
#include "files/damage.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "objects.hpp"
#include "scenes/encounter_textures.hpp"
#include "sprite_data.hpp"

namespace data_check {

struct Problem {
    std::string where;  // the file and entry: "/knight.ron: swing"
    std::string what;   // "2 frames, at least 5 needed"
    friend bool operator==(const Problem&, const Problem&) = default;
};
using Problems = std::vector<Problem>;

// "where: what", one problem per line.
std::string report(const Problems& problems);

// The animation names that a fighting unit's actions show: the names of
// ACTION_TO_ANIMATION, sorted.
const std::vector<std::string>& action_animations();
// The attacks' animation names (the attacks of BLOCKS_ATTACK), sorted: the only animations
// whose frames may carry weapon (Collider) parts, and the names damage is looked up by.
const std::vector<std::string>& attack_animations();
// The frames (play-order entries where there is an order) that an action animation needs:
// 1 for those shown at frame 0 ("idle", "block", "dodge", "dead"), the walk cycle's
// `walk_steps` for the walks, 2 for the timed actions, and for "throw_dagger" enough for the
// dagger to leave the hand.
std::size_t frames_needed(std::string_view animation, std::size_t walk_steps);
// The knights' colour lists of "/palettes.yaml".
inline constexpr std::array<std::string_view, 5> kKnightPalettes{
    "blue_knight", "green_knight", "red_knight", "orange_knight", "black_knight"};
// The glyph table of the fonts uses images 0 to 71.
inline constexpr std::size_t kGlyphCount = 72;

// Everything a fight's rules need of its data, checked once when the encounter is set up:
// for every unit kind of `sprites` but the thrown dagger, its animations (check_fighter), its
// walking step tables in `movement` and its damage entries; the dagger's flight
// (check_missile); and every sprite part of every kind naming a sheet of `textures` and an
// image within it. Each kind's animations are named by their file in `animation_files`
// (kind -> resource key, as in "/entities.ron"), or "/" + kind + ".ron" where it has none.
Problems check_fight_data(const animation::SpriteData& sprites,
                          const files::EntityFileMap& animation_files,
                          const files::MovementMap& movement, const files::DamageMap& damage,
                          const scenes::encounter::EncounterTextures& textures);
// check_fight_data, and a fatal stop that lists every problem when there is one.
void require_fight_data(const animation::SpriteData& sprites,
                        const files::EntityFileMap& animation_files,
                        const files::MovementMap& movement, const files::DamageMap& damage,
                        const scenes::encounter::EncounterTextures& textures);

// Walking step tables: three rows per axis, x rows all of one non-zero length n, y rows at
// least n long.
Problems check_steps(std::string_view file, std::string_view kind, const files::StepDistance& s);

// The animations of a unit kind whose units fight (they have actions): every action's
// animation present; "idle", "block", "dodge" and "dead" at least one frame long; the timed
// ones at least two ("throw_dagger" five); "walk", "up" and "down" at least `walk_steps`
// long; play-order entries valid frame indices; weapon parts only in the six attacks.
Problems check_fighter(std::string_view file, const files::AnimationMap& animations,
                       std::size_t walk_steps);

// A thrown weapon's animations: "fly" with at least one frame.
Problems check_missile(std::string_view file, const files::AnimationMap& animations);

// Every sprite part names a sheet of `image_counts` (sheet -> number of images) and an
// image within it.
Problems check_sheets(std::string_view file, const files::AnimationMap& animations,
                      const std::map<std::string, std::size_t, std::less<>>& image_counts);

// An entry in "/damage.ron" for every attack animation that the kind's animations hold.
Problems check_damage(std::string_view file, const files::DamageMap& damage, std::string_view kind,
                      const files::AnimationMap& animations);

// "/palettes.yaml": "default", and three colour words for each knight; every word a 12-bit
// colour.
Problems check_palette_map(std::string_view file, const files::PaletteMap& palettes);

// "/palettes.ron" against a scenery sheet palette of `colours` words that gives the knights'
// base palette: a TroggSpear entry whose indices lie within it, and at least 9 colours (the
// knights' colours replace entries 6 to 8).
Problems check_base_palette(std::string_view file, const files::AssetPaletteMap& swaps,
                            std::string_view sheet, std::size_t colours);

// A font: an image for every glyph index; a bordered font's glyphs at least 3 pixels wide.
Problems check_font(std::string_view name, const objects::TextureAtlas& atlas, bool bordered);

// Every colour index of an atlas lies within a palette of `colours` entries.
Problems check_colours(std::string_view name, const objects::TextureAtlas& atlas,
                       std::size_t colours);

}  // namespace data_check
