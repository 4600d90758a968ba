/*
 * Implements the fight data checks. Helpers list the animation names that actions and attacks use,
 * derive the frame count each needs, and build `shown`: a copy of a kind's animations cut down to
 * the frames its units can display. check_fight_data walks every sprite kind in sorted order. It
 * runs check_sheets over the shown frames, check_missile for the dagger kind, and check_steps,
 * check_fighter and check_damage for the others, collecting all problems in one list.
 * require_fight_data turns a non-empty list into a fatal stop. The palette checks use SheetColours
 * to work out each sheet's colour need once per call and compare it with a palette's length.
 */
#include "combat/data_check.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "combat/systems/animation.hpp"
#include "combat/systems/collision.hpp"
#include "combat/systems/state.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"

namespace combat::data_check {

namespace {

// Joins a file and an entry with ": ", for example at("/knight.ron", "swing") gives "/knight.ron:
// swing"; check_damage nests a second "kind: attack" pair inside the entry.
std::string at(std::string_view file, std::string_view entry) {
    return fmt::format("{}: {}", file, entry);
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

using combat::components::state::Action;
using combat::components::state::AttackType;

// The number of steps an animation shows: its play order's length, else its frame count.
std::size_t length(const files::Animation& a) {
    // Example: a play order of [0, 1, 1, 0] over two frames gives 4, because repeated entries
    // count as steps.
    return a.order ? a.order->size() : a.frames.size();
}

// The animation file of a kind: its entry in "/entities.ron", else "/" + kind + ".ron".
std::string animation_file(const files::EntityFileMap& animation_files, const std::string& kind) {
    const auto it = animation_files.find(kind);
    // Example: kind "knight" with no entry in the map gives "/knight.ron".
    return it != animation_files.end() ? it->second : "/" + kind + ".ron";
}

// Sorted names, so that problems come in the same order in every run.
template <class Map>
std::vector<std::string> names(const Map& m) {
    // Only the keys are copied; sorting them gives hash-ordered maps a stable order of problems.
    std::vector<std::string> out;
    for (const auto& [name, value] : m) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

// The animations of a kind as its units can show them: for a fighter every action's
// animation with the frames that its play order names (all of them without one), and the
// first frame of "entrance", which the spawn template carries; for the thrown dagger the
// first frame of "fly", the one it flies with. Frames that are never shown keep their
// place, emptied, so that problems name frames by their index. One pass over each animation's
// frames and one over its play order: the cost follows the size of the data.
files::AnimationMap shown(const files::AnimationMap& animations, bool missile) {
    files::AnimationMap out;
    // `wanted` marks the frames to keep, one flag a frame.
    const auto keep = [&](const files::Animation& from, const std::string& name,
                          const std::vector<bool>& wanted) {
        // try_emplace creates the entry on first use; each name reaches here once, since the names
        // come from a deduplicated list or the single "fly".
        files::Animation& a = out.try_emplace(name).first->second;
        // The copy keeps the source's frame count so indices match; frames not wanted stay
        // default-constructed and so carry no images.
        a.frames.resize(from.frames.size());
        // `wanted` is always built with the same length as the source's frames, so indexing it by
        // f stays in range.
        for (std::size_t f = 0; f < a.frames.size(); ++f)
            if (wanted[f]) a.frames[f] = from.frames[f];
    };
    if (missile) {
        const std::string fly(combat::systems::state::kDaggerAnimation);
        const auto it = animations.find(fly);
        // Without "fly" the result is empty; check_missile reports the absence.
        if (it == animations.end()) return out;
        std::vector<bool> wanted(it->second.frames.size(), false);
        // With no frames nothing is marked, and check_missile reports "no frame".
        if (!wanted.empty()) wanted[0] = true;
        keep(it->second, fly, wanted);
        return out;
    }
    // Animations that no action names are dropped from the result altogether.
    for (const std::string& name : action_animations()) {
        const auto it = animations.find(name);
        if (it == animations.end()) continue;
        const files::Animation& a = it->second;
        const std::size_t frames = a.frames.size();
        // Without an order every frame is wanted; with one, only the frames its entries name are.
        // Example: four frames and order [2, 0, 2] keep frames 0 and 2 and empty frames 1 and 3.
        std::vector<bool> wanted(frames, !a.order);
        if (a.order) {
            for (const std::int32_t f : *a.order)
                if (f >= 0 && static_cast<std::size_t>(f) < frames)
                    wanted[static_cast<std::size_t>(f)] = true;
        }
        // Frame 0 of "entrance" is kept even when its play order never names it.
        if (name == "entrance" && frames > 0) wanted[0] = true;
        keep(a, name, wanted);
    }
    return out;
}

}  // namespace

std::string report(const Problems& problems) {
    std::string out;
    // Every line ends in "\n", which require_fight_data relies on when it drops exactly one
    // trailing character.
    for (const Problem& p : problems) out += p.where + ": " + p.what + "\n";
    return out;
}

const std::vector<std::string>& action_animations() {
    // The function-local static is built once, on the first call. The set removes names shared by
    // several actions and yields them sorted.
    static const std::vector<std::string> names = [] {
        std::set<std::string> set;
        for (const auto& [action, name] : combat::systems::animation::ACTION_TO_ANIMATION())
            set.insert(name);
        return std::vector<std::string>(set.begin(), set.end());
    }();
    return names;
}

const std::vector<std::string>& attack_animations() {
    static const std::vector<std::string> names = [] {
        std::set<std::string> set;
        // Only the attacks, the keys of BLOCKS_ATTACK, are used, and animation_of is dereferenced
        // unchecked, so each of them must map to an animation.
        for (const auto& [attack, defence] : combat::systems::collision::BLOCKS_ATTACK())
            set.insert(*combat::systems::animation::animation_of(attack));
        return std::vector<std::string>(set.begin(), set.end());
    }();
    return names;
}

// Takes the largest need over every action that shows `animation`; a name no action shows gives 0,
// so it can never fall short.
std::size_t frames_needed(std::string_view animation, std::size_t walk_steps) {
    std::size_t needed = 0;
    for (const auto& [action, name] : combat::systems::animation::ACTION_TO_ANIMATION()) {
        if (name != animation) continue;
        std::size_t n = 2;  // timed: a single frame would never end (ticks pass 1)
        switch (action.tag()) {
            case Action::Tag::Idle:
            case Action::Tag::Defend:
            case Action::Tag::Dead:
                n = 1;  // always frame 0
                break;
            case Action::Tag::Move:
                // A walk needs one frame per step of the cycle, and at least one even when
                // `walk_steps` is 0.
                n = std::max<std::size_t>(walk_steps, 1);  // frame = the walk cycle's step
                break;
            default:
                if (action == Action::Attack{AttackType::ThrowDagger})
                    n = combat::systems::state::kThrowTick + 1;
                break;
        }
        // Taking the maximum makes an animation shared by several actions meet the strictest of
        // them.
        needed = std::max(needed, n);
    }
    return needed;
}

Problems check_steps(std::string_view file, std::string_view kind, const files::StepDistance& s) {
    Problems out;
    const std::string where = at(file, kind);
    // Row-count problems do not stop the check; later rows are still compared against row 0.
    if (s.x_axis.size() != 3)
        out.push_back({where, fmt::format("{} x_axis rows, 3 needed", s.x_axis.size())});
    if (s.y_axis.size() != 3)
        out.push_back({where, fmt::format("{} y_axis rows, 3 needed", s.y_axis.size())});
    // Without an x row there is no step count n to compare against, so the row-length checks are
    // skipped.
    if (s.x_axis.empty()) return out;
    // Row 0 sets n. Example: row 0 with 4 steps and row 1 with 3 gives "x_axis row 1 has 3 steps,
    // row 0 has 4"; y rows may be longer than n but not shorter.
    const std::size_t n = s.x_axis[0].size();
    if (n == 0) out.push_back({where, "empty x_axis row 0"});
    for (std::size_t r = 1; r < s.x_axis.size(); ++r)
        if (s.x_axis[r].size() != n)
            out.push_back({where, fmt::format("x_axis row {} has {} steps, row 0 has {}", r,
                                              s.x_axis[r].size(), n)});
    for (std::size_t r = 0; r < s.y_axis.size(); ++r)
        if (s.y_axis[r].size() < n)
            out.push_back({where, fmt::format("y_axis row {} has {} steps, at least {} needed", r,
                                              s.y_axis[r].size(), n)});
    return out;
}

Problems check_fighter(std::string_view file, const files::AnimationMap& animations,
                       std::size_t walk_steps) {
    Problems out;
    // First pass: each action animation must be present and long enough.
    for (const std::string& name : action_animations()) {
        const auto it = animations.find(name);
        if (it == animations.end()) {
            out.push_back({at(file, name), "missing"});
            continue;
        }
        const std::size_t needed = frames_needed(name, walk_steps);
        // The length counts play-order entries even when some of them are out of range; the second
        // pass reports those entries separately.
        if (const std::size_t len = length(it->second); len < needed)
            out.push_back(
                {at(file, name), fmt::format("{} frames, at least {} needed", len, needed)});
    }
    // Only the actions' animations are ever shown, and only the frames they show are carried.
    for (const std::string& name : action_animations()) {
        // Only animations with a play order can hold bad entries.
        const auto it = animations.find(name);
        if (it == animations.end() || !it->second.order) continue;
        const files::Animation& a = it->second;
        for (std::size_t k = 0; k < a.order->size(); ++k) {
            const std::int32_t f = (*a.order)[k];
            // Example: entry 3 holding 5 in an animation of four frames gives "order entry 3 is 5,
            // not a frame of 4".
            if (f < 0 || static_cast<std::size_t>(f) >= a.frames.size())
                out.push_back(
                    {at(file, name), fmt::format("order entry {} is {}, not a frame of {}", k, f,
                                                 a.frames.size())});
        }
    }
    // Only displayed frames are searched, so a weapon part on a frame that is never shown raises
    // no problem.
    const files::AnimationMap visible = shown(animations, false);
    for (const std::string& name : names(visible)) {
        if (contains(attack_animations(), name)) continue;
        const files::Animation& a = visible.at(name);
        // `shown` keeps frame positions, so f here is the frame's index in the file.
        for (std::size_t f = 0; f < a.frames.size(); ++f)
            for (const files::SpriteImage& img : a.frames[f].images)
                if (img.image_type == files::ImageType::Collider)
                    out.push_back(
                        {at(file, name),
                         fmt::format("frame {} carries a weapon part, only attacks may", f)});
    }
    return out;
}

Problems check_missile(std::string_view file, const files::AnimationMap& animations) {
    const std::string fly(combat::systems::state::kDaggerAnimation);
    const auto it = animations.find(fly);
    if (it == animations.end()) return {{at(file, fly), "missing"}};
    if (it->second.frames.empty()) return {{at(file, fly), "no frame"}};
    return {};
}

Problems check_sheets(std::string_view file, const files::AnimationMap& animations,
                      const std::map<std::string, std::size_t, std::less<>>& image_counts) {
    Problems out;
    // check_fight_data passes shown animations, whose emptied frames have no images and so raise
    // nothing.
    for (const std::string& name : names(animations)) {
        const files::Animation& a = animations.at(name);
        for (std::size_t f = 0; f < a.frames.size(); ++f)
            for (const files::SpriteImage& img : a.frames[f].images) {
                const auto it = image_counts.find(img.sheet);
                if (it == image_counts.end())
                    out.push_back({at(file, name),
                                   fmt::format("frame {}: unknown sheet \"{}\"", f, img.sheet)});
                else if (img.image >= it->second)
                    out.push_back(
                        {at(file, name), fmt::format("frame {}: image {} of \"{}\", which has {}",
                                                     f, img.image, img.sheet, it->second)});
            }
    }
    return out;
}

Problems check_damage(std::string_view file, const files::DamageMap& damage, std::string_view kind,
                      const files::AnimationMap& animations) {
    // The chop's animation name is looked up once, on the first call.
    static const std::string chop =
        *combat::systems::animation::animation_of(Action::Attack{AttackType::Chop});
    Problems out;
    const auto table = damage.find(std::string(kind));
    for (const std::string& attack : attack_animations()) {
        // Only attacks that the kind actually animates need a damage entry.
        if (!animations.contains(attack)) continue;
        const std::string where = at(file, fmt::format("{}: {}", kind, attack));
        if (table == damage.end() || !table->second.contains(attack)) {
            out.push_back({where, "no damage entry"});
            continue;
        }
        const std::uint64_t value = table->second.at(attack);
        // The else-if branch runs only when value ≤ kMaxDamage, so 2 * value cannot wrap. Example:
        // 1,500,000,000 passes the first test, but doubled it exceeds 2,147,483,647 and is
        // reported for a chop.
        if (value > kMaxDamage)
            out.push_back({where, fmt::format("{} is more than {}", value, kMaxDamage)});
        else if (attack == chop && 2 * value > kMaxDamage)
            out.push_back({where, fmt::format("{}, dealt twice by a chop, is more than {}", value,
                                              kMaxDamage)});
    }
    return out;
}

Problems check_fight_data(const animation::SpriteData& sprites,
                          const files::EntityFileMap& animation_files,
                          const files::MovementMap& movement, const files::DamageMap& damage,
                          const scenes::encounter::EncounterTextures& textures) {
    Problems out;
    // Appends one check's problems, keeping their order.
    auto add = [&](Problems p) { out.insert(out.end(), p.begin(), p.end()); };
    const auto file_of = [&](const std::string& kind) {
        return animation_file(animation_files, kind);
    };
    std::map<std::string, std::size_t, std::less<>> image_counts;
    // Each sheet's image count is the number of rects in its atlas.
    for (const auto& [sheet, atlas] : textures) image_counts[sheet] = atlas.rects.size();

    const std::string dagger(combat::systems::state::kDaggerKind);
    // A missing dagger kind is reported once, under its animation file.
    if (!sprites.contains(dagger)) out.push_back({file_of(dagger), "missing"});
    for (const std::string& kind : names(sprites)) {
        const std::string file = file_of(kind);
        const files::AnimationMap& animations = sprites.at(kind);
        // The sheet check runs for every kind, the dagger included, over the frames that kind can
        // display.
        add(check_sheets(file, shown(animations, kind == dagger), image_counts));
        if (kind == dagger) {
            add(check_missile(file, animations));
            continue;
        }
        const auto steps = movement.find(kind);
        // Missing step tables are reported, and the fighter check still runs with a walk cycle of
        // one step.
        if (steps == movement.end()) {
            out.push_back({at("/movement.ron", kind), "missing"});
            add(check_fighter(file, animations, 1));
        } else {
            add(check_steps("/movement.ron", kind, steps->second));
            const std::size_t walk_steps =
                steps->second.x_axis.empty() ? 1 : steps->second.x_axis[0].size();
            add(check_fighter(file, animations, walk_steps));
        }
        add(check_damage("/damage.ron", damage, kind, animations));
    }
    return out;
}

void require_fight_data(const Problems& problems) {
    if (problems.empty()) return;
    std::string text = report(problems);
    // The problem list is not empty here, so the text ends in the line break that report adds.
    text.pop_back();  // the last line break
    platform::fatal("the fight's data breaks the limits of its rules:\n" + text);
}

std::size_t colours_needed(const objects::TextureAtlas& atlas) {
    const auto top = std::max_element(atlas.pixels.begin(), atlas.pixels.end());
    // Example: a highest pixel value of 7 needs 8 colours; an atlas with no pixels needs 0.
    return top == atlas.pixels.end() ? 0 : *top + 1;
}

namespace {

// colours_needed of the sheets of `textures`, each worked out once; none for a sheet that
// `textures` lacks (check_sheets reports it).
class SheetColours {
public:
    explicit SheetColours(const scenes::encounter::EncounterTextures& textures)
        : textures_(textures) {}
    std::optional<std::size_t> needed(const std::string& sheet) {
        // A sheet already worked out is answered from the cache.
        if (const auto it = colours_.find(sheet); it != colours_.end()) return it->second;
        const auto atlas = textures_.find(sheet);
        if (atlas == textures_.end()) return std::nullopt;
        // The assignment stores the count and also returns it.
        return colours_[sheet] = colours_needed(atlas->second);
    }

private:
    // Only a reference is held, so the textures must outlive this object; each caller keeps it
    // local to one call.
    const scenes::encounter::EncounterTextures& textures_;
    std::map<std::string, std::size_t> colours_;
};

// The sheets that the shown frames of a kind draw from.
std::set<std::string> sheets_shown(const files::AnimationMap& animations, bool missile) {
    std::set<std::string> sheets;
    // For the dagger kind this is only the sheets of the first frame of "fly".
    for (const auto& [name, animation] : shown(animations, missile))
        for (const files::Frame& frame : animation.frames)
            for (const files::SpriteImage& img : frame.images) sheets.insert(img.sheet);
    return sheets;
}

}  // namespace

Problems check_knight_palettes(std::string_view file, const std::vector<KnightColours>& knights,
                               const animation::SpriteData& sprites,
                               const scenes::encounter::EncounterTextures& textures) {
    Problems out;
    SheetColours colours(textures);
    std::map<std::string, std::set<std::string>> kind_sheets;  // the sheets a kind shows
    for (const KnightColours& knight : knights) {
        const auto kind = sprites.find(knight.kind);
        // Knights whose kind has no sprites are skipped.
        if (kind == sprites.end()) continue;
        // The cache per kind means knights sharing a kind work out their sheets once.
        auto [sheets, fresh] = kind_sheets.try_emplace(knight.kind);
        if (fresh) sheets->second = sheets_shown(kind->second, false);
        for (const std::string& sheet : sheets->second) {
            const std::optional<std::size_t> needed = colours.needed(sheet);
            // Sheets absent from the textures are skipped. Example: a sheet needing 12 colours and
            // a knight palette of 10 gives one problem for that knight and sheet.
            if (!needed || knight.colours >= *needed) continue;
            out.push_back({at(file, knight.name),
                           fmt::format("a palette of {} colours from a list of {}, \"{}\" needs {}",
                                       knight.colours, knight.words, sheet, *needed)});
        }
    }
    return out;
}

Problems check_missile_palette(const animation::SpriteData& sprites,
                               const files::EntityFileMap& animation_files,
                               std::string_view background, std::size_t colours,
                               const scenes::encounter::EncounterTextures& textures) {
    const std::string dagger(combat::systems::state::kDaggerKind);
    const auto kind = sprites.find(dagger);
    if (kind == sprites.end()) return {};  // check_fight_data reports it
    Problems out;
    SheetColours sheet_colours(textures);
    const std::string where =
        at(animation_file(animation_files, dagger), combat::systems::state::kDaggerAnimation);
    for (const std::string& sheet : sheets_shown(kind->second, true)) {
        const std::optional<std::size_t> needed = sheet_colours.needed(sheet);
        // The background palette passes a sheet when its length is at least the sheet's highest
        // index plus one.
        if (!needed || colours >= *needed) continue;
        out.push_back(
            {where, fmt::format(
                        "the default palette of {} colours from the background {}, \"{}\" needs {}",
                        colours, platform::debug::quote(background), sheet, *needed)});
    }
    return out;
}

}  // namespace combat::data_check
