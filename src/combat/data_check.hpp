#pragma once
// Checks of the limits that a fight's rules need of its data, beyond what the readers accept:
// animations, walking step tables, damage tables and the knights' colour lists. Each check
// returns every problem it finds (none for sound data), so that the encounter set-up can report
// them all at once with the file and the entry they concern.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/animation.hpp"
#include "files/damage.hpp"
#include "files/movement.hpp"
#include "objects.hpp"
#include "scenes/encounter_textures.hpp"
#include "sprite_data.hpp"

namespace combat::data_check {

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
// The most damage one hit may deal, the largest of the 32-bit signed hit points. (Several hits
// in one step may add up past the lowest hit points: the points then stay at the lowest.)
inline constexpr std::uint64_t kMaxDamage = std::numeric_limits<std::int32_t>::max();

// Everything a fight's rules need of its data, checked once when the encounter is set up:
// for every unit kind of `sprites` but the thrown dagger, its animations (check_fighter), its
// walking step tables in `movement` and its damage entries; the dagger's flight
// (check_missile); and every sprite part that a unit of a kind can show naming a sheet of
// `textures` and an image within it (check_sheets over the frames of the actions' animations
// that their play orders name and the first frame of "entrance"; for the thrown dagger the
// first frame of "fly"): a part that is never shown is never drawn or tested. A weapon image
// that "collide.hit" gives no striking points (its sheet has no block there, its block ends
// before it, or its entry is empty) is no problem: it never strikes, as the weapon pass skips
// it.
// Each kind's animations are named by their file in `animation_files` (kind -> resource key,
// as in "/entities.ron"), or "/" + kind + ".ron" where it has none.
Problems check_fight_data(const animation::SpriteData& sprites,
                          const files::EntityFileMap& animation_files,
                          const files::MovementMap& movement, const files::DamageMap& damage,
                          const scenes::encounter::EncounterTextures& textures);
// A fatal stop that lists every problem, when there is one.
void require_fight_data(const Problems& problems);

// Walking step tables: three rows per axis, x rows all of one non-zero length n, y rows at
// least n long.
Problems check_steps(std::string_view file, std::string_view kind, const files::StepDistance& s);

// The animations of a unit kind whose units fight (they have actions): every action's
// animation present; "idle", "block", "dodge" and "dead" at least one frame long; the timed
// ones at least two ("throw_dagger" five); "walk", "up" and "down" at least `walk_steps`
// long; in the frames that these animations show (shown as check_fight_data says), play-order
// entries valid frame indices and weapon parts only in the six attacks. Animations that no
// action shows are never looked at by the fight.
Problems check_fighter(std::string_view file, const files::AnimationMap& animations,
                       std::size_t walk_steps);

// A thrown weapon's animations: "fly" with at least one frame.
Problems check_missile(std::string_view file, const files::AnimationMap& animations);

// Every sprite part names a sheet of `image_counts` (sheet -> number of images) and an
// image within it.
Problems check_sheets(std::string_view file, const files::AnimationMap& animations,
                      const std::map<std::string, std::size_t, std::less<>>& image_counts);

// An entry in "/damage.ron" for every attack animation that the kind's animations hold, each
// dealing at most kMaxDamage (a chop deals twice its entry).
Problems check_damage(std::string_view file, const files::DamageMap& damage, std::string_view kind,
                      const files::AnimationMap& animations);

// A knight of the fight as its spawn pool colours it: the name of its colour list in
// "/palettes.yaml", the number of words in that list, its unit kind and the number of colours
// of its palette (the base palette with the list in place of colours 6 to 8).
struct KnightColours {
    std::string name;
    std::size_t words = 0;
    std::string kind;
    std::size_t colours = 0;
};

// The colours that an atlas needs of a palette: its highest colour index plus one (0 for an
// atlas without pixels).
std::size_t colours_needed(const objects::TextureAtlas& atlas);

// The palettes of the knights of this fight: each covers every colour index of every sheet
// that the frames its kind can show draw from (a sheet is coloured whole the first time one of
// its images is drawn, and an index past the palette stops the program there). A colour list
// of any length plays, a longer one making the palette longer and a shorter one shorter; only
// a palette too short for a sheet of `textures` is a problem, one per knight and sheet.
Problems check_knight_palettes(std::string_view file, const std::vector<KnightColours>& knights,
                               const animation::SpriteData& sprites,
                               const scenes::encounter::EncounterTextures& textures);

// The thrown dagger's colours: it has no palette of its own and is drawn with the fight's
// default palette, the colours of the background picture `background`. That palette, of
// `colours` colours, covers every colour index of every sheet that the dagger's shown frame
// (the first of "fly") draws from, as a knight's palette covers its sheets; one problem per
// sheet that it falls short of, named by the dagger's animation file (as check_fight_data
// names it) and "fly". No dagger in `sprites`: nothing to check here.
Problems check_missile_palette(const animation::SpriteData& sprites,
                               const files::EntityFileMap& animation_files,
                               std::string_view background, std::size_t colours,
                               const scenes::encounter::EncounterTextures& textures);

}  // namespace combat::data_check
