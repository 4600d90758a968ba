// The data checker: sound data passes, and each broken limit is reported with its file and
// entry.

#include "combat/data_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace combat::data_check;

// A frame with one part from image 0 of "knight.cel", which the checks below treat as the sheet's
// only image. By default the part is a Collidee. A Collider part counts as a weapon part in the
// checker's messages.
files::Frame body_frame(files::ImageType type = files::ImageType::Collidee) {
    return files::Frame{{files::SpriteImage{"knight.cel", 0, -8, 0, type}}};
}

// A fighter whose every animation just meets its limit.
files::AnimationMap sound_fighter() {
    // Every action animation starts at 2 frames. The later loops then lower idle, block, dodge and
    // dead to 1, raise the walks to 4 and throw_dagger to 5, so the order of these loops matters.
    files::AnimationMap m;
    for (const std::string& name : action_animations())
        m[name].frames = {body_frame(), body_frame()};
    for (const char* one : {"idle", "block", "dodge", "dead"}) m[one].frames = {body_frame()};
    for (const char* walk : {"walk", "up", "down"}) m[walk].frames.assign(4, body_frame());
    m["throw_dagger"].frames.assign(5, body_frame());
    // Swing is an attack, so frame 1 may carry this sword part without a report.
    m["swing"].frames[1].images.push_back({"sword.cel", 0, 4, 10, files::ImageType::Collider});
    return m;
}

// The names come from the fight's own tables.
TEST(DataCheck, AnimationNamesOfTheActions) {
    // Both lists come out in alphabetical order. The attack list is the six attack animations out
    // of the eighteen action animations.
    EXPECT_EQ(
        action_animations(),
        (std::vector<std::string>{"back_swing", "block", "chop", "dead", "death", "decapitate",
                                  "dodge", "down", "entrance", "hit", "idle", "recovery", "swing",
                                  "throw_dagger", "thrust", "up", "up_thrust", "walk"}));
    EXPECT_EQ(attack_animations(),
              (std::vector<std::string>{"back_swing", "chop", "swing", "throw_dagger", "thrust",
                                        "up_thrust"}));
}

// Each case starts from the sound fighter, breaks one thing, and compares the whole report, one
// line per problem. The 4 passed to `check_fighter` is the walk length that walk, up and down must
// reach, as the "up" case shows.
TEST(DataCheck, FighterLimits) {
    struct Case {
        const char* name;
        std::function<void(files::AnimationMap&)> breakage;
        std::string expected;  // "" for sound data
    };
    const Case cases[] = {
        {"sound", [](files::AnimationMap&) {}, ""},
        {"missing animation", [](files::AnimationMap& m) { m.erase("decapitate"); },
         "/k.ron: decapitate: missing\n"},
        {"empty idle", [](files::AnimationMap& m) { m["idle"].frames.clear(); },
         "/k.ron: idle: 0 frames, at least 1 needed\n"},
        {"one-frame timed action", [](files::AnimationMap& m) { m["hit"].frames.resize(1); },
         "/k.ron: hit: 1 frames, at least 2 needed\n"},
        {"throw too short for the dagger",
         [](files::AnimationMap& m) { m["throw_dagger"].frames.resize(4); },
         "/k.ron: throw_dagger: 4 frames, at least 5 needed\n"},
        {"walk shorter than the cycle", [](files::AnimationMap& m) { m["up"].frames.resize(3); },
         "/k.ron: up: 3 frames, at least 4 needed\n"},
        {"a play order gives the length",
         [](files::AnimationMap& m) { m["entrance"].order = std::vector<std::int32_t>{0}; },
         "/k.ron: entrance: 1 frames, at least 2 needed\n"},
        {"order past the frames",
         [](files::AnimationMap& m) {
             // Only two frames exist, so entries 2 and 3 (values 2 and -1) are each reported on
             // their own line, in order. Entries 0 and 1 pass.
             m["death"].order = std::vector<std::int32_t>{0, 1, 2, -1};
         },
         "/k.ron: death: order entry 2 is 2, not a frame of 2\n"
         "/k.ron: death: order entry 3 is -1, not a frame of 2\n"},
        {"weapon part outside an attack",
         [](files::AnimationMap& m) {
             // Recovery is not an attack, so a Collider part in one of its shown frames is
             // reported.
             m["recovery"].frames[1] = body_frame(files::ImageType::Collider);
         },
         "/k.ron: recovery: frame 1 carries a weapon part, only attacks may\n"},
        {"a weapon part in a frame that the play order skips",
         [](files::AnimationMap& m) {
             m["recovery"].frames[1] = body_frame(files::ImageType::Collider);
             // The order {0, 0} never shows frame 1, so its weapon part goes unreported: the
             // checks follow the frames that are shown.
             m["recovery"].order = std::vector<std::int32_t>{0, 0};
         },
         ""},
        {"an animation that no action shows",
         [](files::AnimationMap& m) {
             // "taunt" is not an action animation, so neither its Collider part nor its order
             // entry 7, past its one frame, is reported.
             m["taunt"] = files::Animation{{body_frame(files::ImageType::Collider)},
                                           std::vector<std::int32_t>{7}};
         },
         ""},
    };
    // Each case breaks a fresh copy, so one breakage cannot leak into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files::AnimationMap m = sound_fighter();
        c.breakage(m);
        EXPECT_EQ(report(check_fighter("/k.ron", m, 4)), c.expected) << c.name;
    }
}

// A table passes with three rows on each axis. The x rows must match row 0 in length, while the y
// rows may be longer than 4 steps (5 passes) but not shorter.
TEST(DataCheck, StepTables) {
    const files::Vector v{1, 1};
    // Builds one row per given length, each filled with {1, 1} steps.
    const auto rows = [&](std::vector<std::size_t> lengths) {
        std::vector<std::vector<files::Vector>> out;
        for (std::size_t n : lengths) out.emplace_back(n, v);
        return out;
    };
    struct Case {
        std::vector<std::size_t> x, y;
        std::string expected;
    };
    const Case cases[] = {
        {{4, 4, 4}, {4, 5, 4}, ""},
        {{4, 4}, {4, 4, 4}, "/m.ron: k: 2 x_axis rows, 3 needed\n"},
        {{4, 3, 4}, {4, 4, 4}, "/m.ron: k: x_axis row 1 has 3 steps, row 0 has 4\n"},
        {{0, 0, 0}, {0, 0, 0}, "/m.ron: k: empty x_axis row 0\n"},
        {{4, 4, 4},
         {4, 3, 4, 4},
         "/m.ron: k: 4 y_axis rows, 3 needed\n"
         "/m.ron: k: y_axis row 1 has 3 steps, at least 4 needed\n"},
    };
    // In the all-empty case the only expected line is about x row 0; nothing is expected about the
    // empty y rows.
    for (const Case& c : cases)
        EXPECT_EQ(report(check_steps("/m.ron", "k", files::StepDistance{rows(c.x), rows(c.y)})),
                  c.expected);
}

// With damage for all six attacks the report is empty. Thrust is taken out of both the animations
// and the damage, so only the missing chop is reported. An empty damage map then gives 6 - 1 = 5
// problems.
TEST(DataCheck, DamageSheetsAndMissiles) {
    files::AnimationMap m = sound_fighter();
    files::DamageMap damage;
    for (const std::string& a : attack_animations()) damage["k"][a] = 3;
    EXPECT_EQ(report(check_damage("/d.ron", damage, "k", m)), "");
    damage["k"].erase("chop");
    m.erase("thrust");  // an attack the kind does not have needs no entry
    damage["k"].erase("thrust");
    EXPECT_EQ(report(check_damage("/d.ron", damage, "k", m)), "/d.ron: k: chop: no damage entry\n");
    EXPECT_EQ(check_damage("/d.ron", {}, "k", m).size(), 5u);

    // Against a sheet list where "knight.cel" has 1 image, an unknown sheet and image index 1 are
    // both reported, while the body part's image 0 passes.
    files::AnimationMap one{{"idle", files::Animation{{body_frame()}, {}}}};
    one["idle"].frames[0].images.push_back({"gone.cel", 0, 0, 0, files::ImageType::NonSolid});
    one["idle"].frames[0].images.push_back({"knight.cel", 1, 0, 0, files::ImageType::NonSolid});
    EXPECT_EQ(report(check_sheets("/k.ron", one, {{"knight.cel", 1}})),
              "/k.ron: idle: frame 0: unknown sheet \"gone.cel\"\n"
              "/k.ron: idle: frame 0: image 1 of \"knight.cel\", which has 1\n");

    // A missile needs a "fly" animation with at least one frame. An empty map and an empty fly are
    // reported differently.
    EXPECT_EQ(report(check_missile("/m.ron", {})), "/m.ron: fly: missing\n");
    EXPECT_EQ(report(check_missile("/m.ron", {{"fly", {}}})), "/m.ron: fly: no frame\n");
    EXPECT_EQ(report(check_missile("/m.ron", {{"fly", files::Animation{{body_frame()}, {}}}})), "");
}

// A knight's palette covers the colours of every sheet its kind draws from, whatever the
// length of its list.
TEST(DataCheck, KnightPalettes) {
    // The knight kind draws from "knight.cel" and "sword.cel". The dagger's sheet is in the
    // textures but is never checked against a knight's palette.
    const animation::SpriteData sprites{
        {"knight", sound_fighter()},  // "knight.cel" and "sword.cel"
        {"dagger",
         files::AnimationMap{
             {"fly", files::Animation{{files::Frame{{files::SpriteImage{
                                          "dagger.cel", 0, 0, 0, files::ImageType::Collider}}}},
                                      {}}}}}};
    // The dagger's sheet needs more than any knight has: it is drawn with the fight's own.
    scenes::encounter::EncounterTextures textures;
    // The colours a sheet needs are its highest pixel value + 1: "knight.cel" needs 16 and
    // "sword.cel" needs 12. The dagger's 20 is never checked here.
    textures["knight.cel"].pixels = {0, 15, 3};
    textures["sword.cel"].pixels = {11};
    textures["dagger.cel"].pixels = {19};
    struct Case {
        const char* name;
        std::size_t words, colours;
        std::string expected;
    };
    // Only the colour count decides the outcome; the list length just appears in the message, so 2
    // words with 31 colours passes. At 11 colours both sheets fall short and are reported in sheet
    // order. The green knight stays sound, so only the blue knight shows up.
    const Case cases[] = {
        {"three words", 3, 16, ""},
        {"a longer list", 4, 17, ""},
        {"a shorter list over a larger base", 2, 31, ""},
        {"too short for one sheet", 2, 15,
         "/p.yaml: blue_knight: a palette of 15 colours from a list of 2, \"knight.cel\" needs "
         "16\n"},
        {"too short for both", 0, 11,
         "/p.yaml: blue_knight: a palette of 11 colours from a list of 0, \"knight.cel\" needs 16\n"
         "/p.yaml: blue_knight: a palette of 11 colours from a list of 0, \"sword.cel\" needs "
         "12\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KnightColours> knights{{"blue_knight", c.words, "knight", c.colours},
                                                 {"green_knight", 3, "knight", 16}};
        EXPECT_EQ(report(check_knight_palettes("/p.yaml", knights, sprites, textures)), c.expected);
    }

    // An atlas without pixels needs no colours, and {0, 15, 3} needs its highest value + 1, that
    // is 16.
    objects::TextureAtlas atlas;
    EXPECT_EQ(colours_needed(atlas), 0u);
    atlas.pixels = {0, 15, 3};
    EXPECT_EQ(colours_needed(atlas), 16u);
}

// The whole check of a fight's data, as the encounter set-up makes it.
std::vector<std::vector<files::Vector>> rows(std::size_t n) {
    // Three rows of n {1, 1} steps, the row count the step check wants on each axis.
    return std::vector<std::vector<files::Vector>>(3, std::vector<files::Vector>(n, {1, 1}));
}

// Image 5 is past every sheet in FightData, where each sheet has exactly one rectangle.
const files::SpriteImage kPastTheSheet{"knight.cel", 5, 0, 0, files::ImageType::NonSolid};

// A fight's data as the encounter set-up hands it to the check, sound as made.
struct FightData {
    animation::SpriteData sprites;
    // Four steps per row match the four frames of each walk in the sound fighter.
    files::MovementMap movement{{"knight", files::StepDistance{rows(4), rows(4)}}};
    files::DamageMap damage;
    scenes::encounter::EncounterTextures textures;
    std::vector<KnightColours> knights{{"blue_knight", 3, "knight", 16},
                                       {"green_knight", 3, "knight", 16}};
    std::size_t background_colours = 16;  // the default palette, the thrown dagger's

    // Each sheet gets one rectangle, so only image 0 is valid. "knight.cel" needs 16 colours,
    // matching both knights' 16, and the other sheets have no pixels, so they need none.
    FightData() {
        const files::Frame flight{
            {files::SpriteImage{"dagger.cel", 0, 0, 0, files::ImageType::Collider}}};
        sprites = {{"knight", sound_fighter()},
                   {"dagger", files::AnimationMap{{"fly", files::Animation{{flight}, {}}}}}};
        for (const std::string& a : attack_animations()) damage["knight"][a] = 2;
        for (const char* sheet : {"knight.cel", "sword.cel", "dagger.cel"})
            textures[sheet].rects.resize(1);
        textures["knight.cel"].pixels = {0, 15};
    }

    // What the encounter set-up checks.
    Problems problems() const {
        // The problems are concatenated in order: the fight's data, then the knight palettes, then
        // the thrown dagger's colours against the background's default palette.
        const files::EntityFileMap files{{"knight", "/knight_anims.ron"}};
        Problems out = check_fight_data(sprites, files, movement, damage, textures);
        const Problems colours =
            check_knight_palettes("/palettes.yaml", knights, sprites, textures);
        out.insert(out.end(), colours.begin(), colours.end());
        const Problems dagger =
            check_missile_palette(sprites, files, "wab1", background_colours, textures);
        out.insert(out.end(), dagger.begin(), dagger.end());
        return out;
    }
};

TEST(DataCheck, FightData) {
    struct Case {
        const char* name;
        std::function<void(FightData&)> breakage;
        std::string expected;
    };
    // Every case is compared against the full report, and any case with problems must also stop
    // `require_fight_data` with its first line.
    const Case cases[] = {
        {"sound", [](FightData&) {}, ""},
        {"no dagger", [](FightData& d) { d.sprites.erase("dagger"); }, "/dagger.ron: missing\n"},
        {"no flight", [](FightData& d) { d.sprites["dagger"]["fly"].frames.clear(); },
         "/dagger.ron: fly: no frame\n"},
        {"no step tables", [](FightData& d) { d.movement.clear(); },
         "/movement.ron: knight: missing\n"},
        {"walk longer than the cycle",
         [](FightData& d) {
             // Five steps per row raise the walk length to 5, so each 4-frame walk is reported, in
             // the order down, up, walk.
             d.movement["knight"] = files::StepDistance{rows(5), rows(5)};
         },
         "/knight_anims.ron: down: 4 frames, at least 5 needed\n"
         "/knight_anims.ron: up: 4 frames, at least 5 needed\n"
         "/knight_anims.ron: walk: 4 frames, at least 5 needed\n"},
        {"empty walk row", [](FightData& d) { d.movement["knight"].x_axis[2].clear(); },
         "/movement.ron: knight: x_axis row 2 has 0 steps, row 0 has 4\n"},
        {"no damage", [](FightData& d) { d.damage["knight"].erase("swing"); },
         "/damage.ron: knight: swing: no damage entry\n"},
        {"the most damage a hit may deal",
         [](FightData& d) {
             // 2147483647 is the largest 32-bit signed value, and a chop of 1073741823 doubles to
             // 2147483646, still within range. In the next cases, 4294967295 read as a 32-bit
             // signed value is -1, which is why that case is named as healing.
             d.damage["knight"]["swing"] = 2147483647;
             d.damage["knight"]["chop"] = 1073741823;
         },
         ""},
        // Past the 32-bit signed hit points' range.
        {"damage that heals", [](FightData& d) { d.damage["knight"]["swing"] = 4294967295; },
         "/damage.ron: knight: swing: 4294967295 is more than 2147483647\n"},
        {"damage past the hit points' range",
         [](FightData& d) { d.damage["knight"]["thrust"] = 2147483648; },
         "/damage.ron: knight: thrust: 2147483648 is more than 2147483647\n"},
        {"a chop that doubles past the range",
         [](FightData& d) { d.damage["knight"]["chop"] = 1073741824; },
         "/damage.ron: knight: chop: 1073741824, dealt twice by a chop, is more than "
         "2147483647\n"},
        {"image past its sheet", [](FightData& d) { d.textures["dagger.cel"].rects.clear(); },
         "/dagger.ron: fly: frame 0: image 0 of \"dagger.cel\", which has 0\n"},
        // Only what a unit can show is drawn and tested: image 5 of "knight.cel" is past it.
        {"past its sheet in a frame that the play order shows",
         [](FightData& d) {
             // The order {1, 0} shows frame 1, so the image 5 added there is reported.
             auto& hit = d.sprites["knight"]["hit"];
             hit.frames[1].images.push_back(kPastTheSheet);
             hit.order = std::vector<std::int32_t>{1, 0};
         },
         "/knight_anims.ron: hit: frame 1: image 5 of \"knight.cel\", which has 1\n"},
        {"past its sheet in a frame that the play order skips",
         [](FightData& d) {
             auto& hit = d.sprites["knight"]["hit"];
             hit.frames[1].images.push_back(kPastTheSheet);
             // The order {0, 0} never shows frame 1, so the same bad part passes.
             hit.order = std::vector<std::int32_t>{0, 0};
         },
         ""},
        // The spawn template carries it, whatever the order.
        {"past its sheet in the first entrance frame",
         [](FightData& d) {
             auto& entrance = d.sprites["knight"]["entrance"];
             entrance.frames[0].images.push_back(kPastTheSheet);
             // Frame 0 is reported even though the order {1, 1} never plays it.
             entrance.order = std::vector<std::int32_t>{1, 1};
         },
         "/knight_anims.ron: entrance: frame 0: image 5 of \"knight.cel\", which has 1\n"},
        {"past its sheet where no unit shows it",
         [](FightData& d) {
             // Taunt, the dagger's spin, and a second fly frame are never shown by any unit, so
             // none of the three is reported.
             d.sprites["knight"]["taunt"].frames = {files::Frame{{kPastTheSheet}}};
             d.sprites["dagger"]["fly"].frames.push_back(files::Frame{{kPastTheSheet}});
             d.sprites["dagger"]["spin"].frames = {files::Frame{{kPastTheSheet}}};
         },
         ""},
        {"a knight's palette too short",
         [](FightData& d) {
             // 14 colours fall short of the 16 that "knight.cel" needs. The list length of 1 only
             // appears in the message.
             d.knights[0] = {"blue_knight", 1, "knight", 14};
         },
         "/palettes.yaml: blue_knight: a palette of 14 colours from a list of 1, \"knight.cel\" "
         "needs 16\n"},
        // The thrown dagger has no palette: the default one, the background's, colours it.
        {"a dagger sheet past the default palette",
         [](FightData& d) {
             // A highest pixel of 20 needs 21 colours against the background's 16. A highest pixel
             // of 15, in the next case, needs exactly 16 and passes.
             d.textures["dagger.cel"].pixels = {0, 20};
         },
         "/dagger.ron: fly: the default palette of 16 colours from the background \"wab1\", "
         "\"dagger.cel\" needs 21\n"},
        {"a dagger sheet that the default palette just covers",
         [](FightData& d) { d.textures["dagger.cel"].pixels = {15}; }, ""},
        {"a sheet past the default palette in a flight frame that is never shown",
         [](FightData& d) {
             // "wide.cel" would need 41 colours, but it sits only in a second fly frame that is
             // never shown, so nothing is reported.
             d.textures["wide.cel"].pixels = {40};
             d.sprites["dagger"]["fly"].frames.push_back(files::Frame{
                 {files::SpriteImage{"wide.cel", 0, 0, 0, files::ImageType::NonSolid}}});
         },
         ""},
        {"no dagger: nothing of its colours to check",
         [](FightData& d) {
             d.sprites.erase("dagger");
             // With no dagger, not even a 0-colour default palette is checked against; only the
             // missing file is reported.
             d.background_colours = 0;
         },
         "/dagger.ron: missing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh FightData per case keeps each breakage on its own.
        FightData d;
        c.breakage(d);
        const Problems problems = d.problems();
        EXPECT_EQ(report(problems), c.expected);
        // The stop exits with code 101 and prints a heading before the problems. The match checks
        // only the heading and the first problem line.
        if (!c.expected.empty()) {
            EXPECT_EXIT(require_fight_data(problems), testing::ExitedWithCode(101),
                        "^the fight's data breaks the limits of its rules:\n" +
                            c.expected.substr(0, c.expected.find('\n')));
        }
    }
    // An empty problem list returns normally, so the test goes on past this call.
    require_fight_data({});  // nothing to report: no stop
}

}  // namespace
