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

namespace data_check {

struct Problem {
    std::string where;  // the file and entry: "/knight.ron: swing"
    std::string what;   // "2 frames, at least 5 needed"
    friend bool operator==(const Problem&, const Problem&) = default;
};
using Problems = std::vector<Problem>;

// "where: what", one problem per line.
std::string report(const Problems& problems);

// The animation names that a fighting unit's actions show.
inline constexpr std::array<std::string_view, 18> kActionAnimations{
    "idle",  "hit",   "up",           "down",       "walk",      "back_swing",
    "chop",  "swing", "throw_dagger", "thrust",     "up_thrust", "recovery",
    "block", "dodge", "death",        "decapitate", "dead",      "entrance"};
// The six attacks: the only animations whose frames may carry weapon (Collider) parts,
// and the names the damage tables are looked up by.
inline constexpr std::array<std::string_view, 6> kAttackAnimations{
    "back_swing", "chop", "swing", "throw_dagger", "thrust", "up_thrust"};
// The knights' colour lists of "/palettes.yaml".
inline constexpr std::array<std::string_view, 5> kKnightPalettes{
    "blue_knight", "green_knight", "red_knight", "orange_knight", "black_knight"};
// The glyph table of the fonts uses images 0 to 71.
inline constexpr std::size_t kGlyphCount = 72;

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
