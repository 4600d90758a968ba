// The data checker: sound data passes, and each broken limit is reported with its file and
// entry.

#include "data_check.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace data_check;

// One frame holding image 0 of knight.cel. The default Collidee type is a body part; passing
// Collider makes it a weapon part, which the checker allows only in attacks.
files::Frame body_frame(files::ImageType type = files::ImageType::Collidee) {
    return files::Frame{{files::SpriteImage{"knight.cel", 0, -8, 0, type}}};
}

// A fighter whose every animation just meets its limit.
files::AnimationMap sound_fighter() {
    // Order matters here. Every action animation first gets 2 frames, the least for timed actions.
    // The later loops then overwrite the one-frame animations, set the walk animations to the 4
    // that the tests pass as the cycle length, and give throw_dagger its 5. The sword on swing's
    // frame 1 is a weapon part inside an attack, so it passes.
    files::AnimationMap m;
    for (const std::string& name : action_animations())
        m[name].frames = {body_frame(), body_frame()};
    for (const char* one : {"idle", "block", "dodge", "dead"}) m[one].frames = {body_frame()};
    for (const char* walk : {"walk", "up", "down"}) m[walk].frames.assign(4, body_frame());
    m["throw_dagger"].frames.assign(5, body_frame());
    m["swing"].frames[1].images.push_back({"sword.cel", 0, 4, 10, files::ImageType::Collider});
    return m;
}

// The names come from the fight's own tables.
TEST(DataCheck, AnimationNamesOfTheActions) {
    // Both lists come back in name order, and every attack is also in the action list.
    EXPECT_EQ(
        action_animations(),
        (std::vector<std::string>{"back_swing", "block", "chop", "dead", "death", "decapitate",
                                  "dodge", "down", "entrance", "hit", "idle", "recovery", "swing",
                                  "throw_dagger", "thrust", "up", "up_thrust", "walk"}));
    EXPECT_EQ(attack_animations(),
              (std::vector<std::string>{"back_swing", "chop", "swing", "throw_dagger", "thrust",
                                        "up_thrust"}));
}

TEST(DataCheck, FighterLimits) {
    // Each case breaks one thing in a sound fighter. report joins the findings, one line each
    // naming the file and the animation, and it is empty when nothing is found.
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
             // With 2 frames, only entries 0 and 1 are valid, and each bad entry is reported by
             // its position. The order's length of 4 still meets the 2-frame minimum.
             m["death"].order = std::vector<std::int32_t>{0, 1, 2, -1};
         },
         "/k.ron: death: order entry 2 is 2, not a frame of 2\n"
         "/k.ron: death: order entry 3 is -1, not a frame of 2\n"},
        {"weapon part outside an attack",
         [](files::AnimationMap& m) {
             // Recovery is an action but not an attack, so a Collider image there is reported.
             m["recovery"].frames[1] = body_frame(files::ImageType::Collider);
         },
         "/k.ron: recovery: frame 1 carries a weapon part, only attacks may\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files::AnimationMap m = sound_fighter();
        c.breakage(m);
        // The last argument is the walk cycle's length, which sets the least frames for walk, up
        // and down, as the up case with 3 frames shows.
        EXPECT_EQ(report(check_fighter("/k.ron", m, 4)), c.expected) << c.name;
    }
}

// Each table needs 3 rows per axis. Every x_axis row must match row 0's length. y_axis rows may
// differ, since 4, 5, 4 passes, but each needs at least 4 steps here. Several faults in one table
// each get their own line, with the row count first.
TEST(DataCheck, StepTables) {
    const files::Vector v{1, 1};
    const auto rows = [&](std::vector<std::size_t> lengths) {
        std::vector<std::vector<files::Vector>> out;
        for (std::size_t n : lengths) out.emplace_back(n, v);
        return out;
    };
    struct Case {
        std::vector<std::size_t> x, y;
        std::string expected;
    };
    // An all-empty table gives a single line, for x_axis row 0, not one line per row.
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
    for (const Case& c : cases)
        EXPECT_EQ(report(check_steps("/m.ron", "k", files::StepDistance{rows(c.x), rows(c.y)})),
                  c.expected);
}

// Damage entries are needed only for the attack animations that the kind's map has: with thrust
// gone from both maps, only chop is reported.
TEST(DataCheck, DamageSheetsAndMissiles) {
    files::AnimationMap m = sound_fighter();
    files::DamageMap damage;
    for (const std::string& a : attack_animations()) damage["k"][a] = 3;
    EXPECT_EQ(report(check_damage("/d.ron", damage, "k", m)), "");
    damage["k"].erase("chop");
    m.erase("thrust");  // an attack the kind does not have needs no entry
    damage["k"].erase("thrust");
    EXPECT_EQ(report(check_damage("/d.ron", damage, "k", m)), "/d.ron: k: chop: no damage entry\n");
    // An empty damage sheet reports each of the fighter's 5 remaining attacks, the 6 of
    // attack_animations less the erased thrust.
    EXPECT_EQ(check_damage("/d.ron", {}, "k", m).size(), 5u);

    // The sheet table gives knight.cel 1 image, so index 0 passes and index 1 is past it. gone.cel
    // is not in the table at all. Each finding names its frame.
    files::AnimationMap one{{"idle", files::Animation{{body_frame()}, {}}}};
    one["idle"].frames[0].images.push_back({"gone.cel", 0, 0, 0, files::ImageType::NonSolid});
    one["idle"].frames[0].images.push_back({"knight.cel", 1, 0, 0, files::ImageType::NonSolid});
    EXPECT_EQ(report(check_sheets("/k.ron", one, {{"knight.cel", 1}})),
              "/k.ron: idle: frame 0: unknown sheet \"gone.cel\"\n"
              "/k.ron: idle: frame 0: image 1 of \"knight.cel\", which has 1\n");

    // A missile needs a fly animation with at least one frame. A missing fly and an empty fly each
    // give their own line.
    EXPECT_EQ(report(check_missile("/m.ron", {})), "/m.ron: fly: missing\n");
    EXPECT_EQ(report(check_missile("/m.ron", {{"fly", {}}})), "/m.ron: fly: no frame\n");
    EXPECT_EQ(report(check_missile("/m.ron", {{"fly", files::Animation{{body_frame()}, {}}}})), "");
}

TEST(DataCheck, Palettes) {
    // Colours are 12-bit values, so 0xFFF passes and 0x1000 fails. default passes with 2 colours
    // and later with 1, while each kKnightPalettes entry needs 3.
    files::PaletteMap p{{"default", {0, 0xFFF}}};
    for (std::string_view k : kKnightPalettes) p[std::string(k)] = {1, 2, 3};
    EXPECT_EQ(report(check_palette_map("/p.yaml", p)), "");
    p["red_knight"] = {1, 2};
    p["default"] = {0x1000};
    p.erase("black_knight");
    EXPECT_EQ(report(check_palette_map("/p.yaml", p)),
              "/p.yaml: red_knight: 2 colours, 3 needed\n"
              "/p.yaml: black_knight: missing\n"
              "/p.yaml: default: colour 0 is 0x1000, more than 12 bits\n");

    // The base palette must hold at least 9 colours for the knights, and every swapped index must
    // lie inside it: index 15 fits in 16 colours but not in 8. An empty swap map reports
    // TroggSpear as missing.
    files::AssetPaletteMap swaps{{files::Asset::TroggSpear, {{1, 0x111}, {15, 0xFFF}}}};
    EXPECT_EQ(report(check_base_palette("/p.ron", swaps, "fo1", 16)), "");
    EXPECT_EQ(report(check_base_palette("/p.ron", swaps, "fo1", 8)),
              "fo1: 8 colours, the knights need at least 9\n"
              "/p.ron: TroggSpear: colour 15 is past the 8 colours of fo1\n");
    EXPECT_EQ(report(check_base_palette("/p.ron", {}, "fo1", 16)), "/p.ron: TroggSpear: missing\n");
}

TEST(DataCheck, FontsAndColours) {
    objects::TextureAtlas font;
    // Every glyph starts 8 wide. A bordered font needs each glyph at least 3 wide, while an
    // unbordered one accepts 2. The font must hold kGlyphCount glyphs, which the 71-of-72 line
    // shows to be 72.
    font.image_widths.assign(kGlyphCount, 8);
    EXPECT_EQ(report(check_font("bold.f", font, true)), "");
    font.image_widths[69] = 2;  // fine unbordered, too narrow for a border
    EXPECT_EQ(report(check_font("small.f", font, false)), "");
    EXPECT_EQ(report(check_font("bold.f", font, true)),
              "bold.f: glyph 69 is 2 wide, a bordered glyph needs 3\n");
    font.image_widths.resize(71);
    EXPECT_EQ(report(check_font("small.f", font, false)), "small.f: 71 glyphs, 72 needed\n");

    objects::TextureAtlas atlas;
    // Atlas pixels are palette indices, valid only below the palette size: 15 fits 16 colours, and
    // 16 does not.
    atlas.pixels = {0, 15, 3};
    EXPECT_EQ(report(check_colours("a.cel", atlas, 16)), "");
    atlas.pixels[1] = 16;
    EXPECT_EQ(report(check_colours("a.cel", atlas, 16)),
              "a.cel: colour index 16 past a palette of 16\n");
}

// The whole check of a fight's data, as the encounter set-up makes it.
std::vector<std::vector<files::Vector>> rows(std::size_t n) {
    // Three rows of n steps each; the same shape serves both axes of a step table.
    return std::vector<std::vector<files::Vector>>(3, std::vector<files::Vector>(n, {1, 1}));
}

TEST(DataCheck, FightData) {
    struct Case {
        const char* name;
        std::function<void(animation::SpriteData&, files::MovementMap&, files::DamageMap&,
                           scenes::encounter::EncounterTextures&)>
            breakage;
        std::string expected;
    };
    using S = animation::SpriteData;
    using M = files::MovementMap;
    using D = files::DamageMap;
    using T = scenes::encounter::EncounterTextures;
    // One knight, its dagger missile, step tables with 4-step rows, damage for every attack and
    // one-image sheets make data that passes. Each case breaks one piece of it.
    const Case cases[] = {
        {"sound", [](S&, M&, D&, T&) {}, ""},
        {"no dagger", [](S& s, M&, D&, T&) { s.erase("dagger"); }, "/dagger.ron: missing\n"},
        {"no flight", [](S& s, M&, D&, T&) { s["dagger"]["fly"].frames.clear(); },
         "/dagger.ron: fly: no frame\n"},
        {"no step tables", [](S&, M& m, D&, T&) { m.clear(); }, "/movement.ron: knight: missing\n"},
        {"walk longer than the cycle",
         [](S&, M& m, D&, T&) {
             // Rows of 5 steps lengthen the walk cycle to 5, so the knight's 4-frame walk, up and
             // down all fail. The cycle length comes from the step tables.
             m["knight"] = files::StepDistance{rows(5), rows(5)};
         },
         "/knight_anims.ron: down: 4 frames, at least 5 needed\n"
         "/knight_anims.ron: up: 4 frames, at least 5 needed\n"
         "/knight_anims.ron: walk: 4 frames, at least 5 needed\n"},
        {"empty walk row", [](S&, M& m, D&, T&) { m["knight"].x_axis[2].clear(); },
         "/movement.ron: knight: x_axis row 2 has 0 steps, row 0 has 4\n"},
        {"no damage", [](S&, M&, D& d, T&) { d["knight"].erase("swing"); },
         "/damage.ron: knight: swing: no damage entry\n"},
        {"image past its sheet", [](S&, M&, D&, T& t) { t["dagger.cel"].rects.clear(); },
         "/dagger.ron: fly: frame 0: image 0 of \"dagger.cel\", which has 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dagger has no entry in the files map, yet its lines still name /dagger.ron, while
        // the knight's lines use its mapped path.
        const files::Frame flight{
            {files::SpriteImage{"dagger.cel", 0, 0, 0, files::ImageType::Collider}}};
        S sprites{{"knight", sound_fighter()},
                  {"dagger", files::AnimationMap{{"fly", files::Animation{{flight}, {}}}}}};
        M movement{{"knight", files::StepDistance{rows(4), rows(4)}}};
        D damage;
        for (const std::string& a : attack_animations()) damage["knight"][a] = 2;
        T textures;
        // Each sheet gets one rectangle, enough for the image index 0 that every frame uses.
        textures["knight.cel"].rects.resize(1);
        textures["sword.cel"].rects.resize(1);
        textures["dagger.cel"].rects.resize(1);
        c.breakage(sprites, movement, damage, textures);
        const files::EntityFileMap files{{"knight", "/knight_anims.ron"}};
        const std::string got =
            report(check_fight_data(sprites, files, movement, damage, textures));
        EXPECT_EQ(got, c.expected);
        // require_fight_data runs the same check and, on a finding, ends the process with code 101
        // and a message containing "limits of its rules". EXPECT_EXIT runs it in a child process,
        // and only broken data is expected to end it.
        if (!c.expected.empty()) {
            EXPECT_EXIT(require_fight_data(sprites, files, movement, damage, textures),
                        testing::ExitedWithCode(101), "limits of its rules");
        }
    }
}

}  // namespace
