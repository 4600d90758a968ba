// The sample resource folder as the program sees it: written by the generator, loaded through
// the program's own loaders under the logical names the game asks for, and checked against
// every data limit.

#include "sample_data/sample_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/data_check.hpp"
#include "files/animation.hpp"
#include "files/collide.hpp"
#include "files/damage.hpp"
#include "files/dos_files.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "files/screen.hpp"
#include "files/terrain.hpp"
#include "files/yaml_document.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"
#include "support/data_limits.hpp"
#include "text.hpp"

using test_support::TempDir;

namespace {

using namespace sample_folder;
using platform::store::ResourceKey;

// Generating into two separate folders and comparing the trees read back shows the output depends
// only on the generator; the check for gravelorn/knight.cel keeps two empty trees from passing as
// equal.
TEST(SampleData, TwoRunsWriteIdenticalBytes) {
    TempDir a, b;
    ASSERT_TRUE(generate(a.path()));
    ASSERT_TRUE(generate(b.path()));
    const auto first = read_tree(a.path());
    EXPECT_TRUE(first.contains("gravelorn/knight.cel"));
    EXPECT_TRUE(first == read_tree(b.path()));
}

// Each resource is requested by the key the game uses. The sheet set grows from fixed fonts, the
// menu, and every image of the knight and dagger animations, so any sheet that one of them names
// must load as an atlas.
TEST_F(SampleFolder, EveryFileLoadsUnderTheNamesTheGameAsksFor) {
    const auto files = get<files::Files>("/dos_files.ron");
    ASSERT_TRUE(files);
    const auto menu = get<files::Screen>("/menu.ron");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->background);

    // Being a set, a background that is already one of the fixed names is checked only once.
    std::set<std::string> pictures{"fo2", "wab1", "fo1", "sw1", "wa1", *menu->background};
    for (const std::string& name : pictures) EXPECT_TRUE(picture(name)) << name;

    std::set<files::TerrainType::Value> types;
    // For wa1.t to wa8.t, each file must load with header values and with object image indices
    // below 80, and together the files must cover exactly four terrain types.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const auto t = get<files::terrain::TerrainFile>("wa" + std::to_string(n) + ".t");
        EXPECT_TRUE(t);
        // The EXPECT above has already failed the test; continuing keeps one missing file from
        // hiding problems in the others.
        if (!t) continue;
        EXPECT_FALSE(t->header_values.empty());
        types.insert(t->terrain_type);
        for (const files::terrain::TerrainObject& o : t->objects)
            EXPECT_LT(o.image_index, 80u) << n;
    }
    EXPECT_EQ(types.size(), 4u);

    const auto entities = get<files::EntityFileMap>("/entities.ron");
    ASSERT_TRUE(entities);
    std::set<std::string> sheets{"troggsp2.cel", "bold.f", "small.f", menu->cursor.sheet};
    for (const files::MenuImage& img : menu->images) sheets.insert(img.sheet);
    for (const std::string kind : {"knight", "dagger"}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(entities->contains(kind)) << kind;
        if (!entities->contains(kind)) continue;
        // Each kind maps to a file of its own, e.g. knight to "/knight.ron", which is then loaded
        // as that kind's animations.
        EXPECT_EQ(entities->at(kind), "/" + kind + ".ron");
        const auto anims = get<files::AnimationMap>(entities->at(kind));
        EXPECT_TRUE(anims);
        if (!anims) continue;
        for (const auto& [name, a] : *anims)
            for (const files::Frame& f : a.frames)
                for (const files::SpriteImage& img : f.images) sheets.insert(img.sheet);
    }
    for (const std::string& name : sheets) EXPECT_TRUE(atlas(name)) << name;
    // collide.hit names sheets by a file-name line: letters and digits, one dot, letters and
    // digits.
    const std::regex file_line("[A-Za-z0-9]+\\.[A-Za-z0-9]+");
    // regex_match needs the whole name to fit, so "knight.cel" passes while "knight" or "a.b.cel"
    // fails.
    for (const auto& [name, entry] : files->objects)
        EXPECT_TRUE(std::regex_match(name, file_line)) << name;
    EXPECT_TRUE(get<files::MovementMap>("/movement.ron"));
    EXPECT_TRUE(get<files::DamageMap>("/damage.ron"));
    EXPECT_TRUE(get<files::PaletteMap>("/palettes.yaml"));
    EXPECT_TRUE(get<files::collide::CollisionBoxes>("collide"));

    // The second sprite index lists the same sheets with the same files and sides: a store that
    // reads every sheet through "/files.yaml" builds the same atlases.
    auto yaml_store = *platform::store::Store::create(dir_->path());
    for (const std::string& name : sheets) {
        SCOPED_TRACE(name);
        auto got = yaml_store.get<objects::TextureAtlas>(
            ResourceKey::logical(name), *ctx_, &objects::TextureAtlas::load_from_files_yaml);
        // gtest evaluates the streamed message only when the check fails, so error() is read only
        // when got holds an error.
        EXPECT_TRUE(got) << name << ": " << got.error().debug_form();
        if (!got) continue;
        // Both sides are dereferenced, so the atlases are compared by value, not by pointer.
        EXPECT_TRUE(**got == *atlas(name)) << name;
    }

    // "/palettes.ron" is read straight from the file system.
    const auto text = ctx_->filesystem().read_text("/palettes.ron");
    ASSERT_TRUE(text);
    EXPECT_TRUE(files::AssetPaletteMap::parse_str(*text));
}

// Every check adds its problems to one list, and the test compares the joined report with an empty
// string, so a failure prints every broken limit at once rather than only the first.
TEST_F(SampleFolder, RespectsEveryDataLimit) {
    using namespace combat::data_check;
    using namespace test_support::data_limits;
    Problems problems;
    auto add = [&](Problems p) { problems.insert(problems.end(), p.begin(), p.end()); };

    const auto movement = get<files::MovementMap>("/movement.ron");
    const auto damage = get<files::DamageMap>("/damage.ron");
    const auto knight = get<files::AnimationMap>("/knight.ron");
    const auto dagger = get<files::AnimationMap>("/dagger.ron");
    const auto files = get<files::Files>("/dos_files.ron");
    ASSERT_TRUE(movement && damage && knight && dagger && files);

    for (const auto& [kind, steps] : *movement) add(check_steps("/movement.ron", kind, steps));
    ASSERT_TRUE(movement->contains("knight"));
    ASSERT_FALSE(movement->at("knight").x_axis.empty());
    // The fighter check is given the length of the knight's first x-axis movement row; the two
    // assertions above ensure that index 0 exists.
    add(check_fighter("/knight.ron", *knight, movement->at("knight").x_axis[0].size()));
    add(check_missile("/dagger.ron", *dagger));
    add(check_damage("/damage.ron", *damage, "knight", *knight));

    std::map<std::string, std::size_t, std::less<>> counts;
    for (const auto& [name, entry] : files->objects) {
        SCOPED_TRACE(name);
        const auto a = atlas(name);
        EXPECT_TRUE(a);
        if (!a) continue;
        // These are per-sheet image counts that check_sheets later checks both animation files
        // against; std::less<> lets the map be searched with other string types without building a
        // std::string.
        counts[name] = a->rects.size();
        // Units and fonts are drawn through 16-colour palettes (the menu's has 32).
        add(check_colours(name, *a, 16));
    }
    add(check_sheets("/knight.ron", *knight, counts));
    // The whole check that the encounter set-up makes, over the same data.
    const auto entity_files = get<files::EntityFileMap>("/entities.ron");
    ASSERT_TRUE(entity_files);
    scenes::encounter::EncounterTextures textures;
    for (const auto& [name, entry] : files->objects) textures[name] = *atlas(name);
    add(check_fight_data({{"knight", *knight}, {"dagger", *dagger}}, *entity_files, *movement,
                         *damage, textures));
    add(check_sheets("/dagger.ron", *dagger, counts));
    add(check_font("bold.f", *atlas("bold.f"), true));
    add(check_font("small.f", *atlas("small.f"), false));

    add(check_palette_map("/palettes.yaml", *get<files::PaletteMap>("/palettes.yaml")));
    const auto swaps =
        files::AssetPaletteMap::parse_str(*ctx_->filesystem().read_text("/palettes.ron"));
    ASSERT_TRUE(swaps);
    // Each scenery sheet's base palette check gets the length of that picture's raw palette, so
    // swaps in /palettes.ron are measured against the colours the sheet actually has.
    for (std::string_view sheet : files::terrain::TERRAIN_SCENERY_SHEETS)
        add(check_base_palette("/palettes.ron", *swaps, sheet,
                               picture(std::string(sheet))->raw_palette.size()));

    // Comparing the report with an empty string prints it in full when the check fails.
    EXPECT_EQ(report(problems), "");
}

// The test has two halves: every collider image in the knight and dagger animations must have a
// non-empty point list in collide.hit, and every menu text must lay out with its font.
TEST_F(SampleFolder, EveryBladeStrikesAndEveryMenuTextLaysOut) {
    // A weapon part without points in collide.hit could never hit anything.
    const auto collide = get<files::collide::CollisionBoxes>("collide");
    ASSERT_TRUE(collide);
    for (const std::string file : {"/knight.ron", "/dagger.ron"}) {
        SCOPED_TRACE(file);
        const auto anims = get<files::AnimationMap>(file);
        EXPECT_TRUE(anims);
        if (!anims) continue;
        for (const auto& [name, a] : *anims)
            for (const files::Frame& f : a.frames)
                for (const files::SpriteImage& img : f.images) {
                    if (img.image_type != files::ImageType::Collider) continue;
                    const auto sheet = collide->sheets.find(img.sheet);
                    EXPECT_NE(sheet, collide->sheets.end()) << img.sheet;
                    if (sheet == collide->sheets.end()) continue;
                    // Each lookup is guarded by its own EXPECT and continue, so a missing sheet,
                    // an index past the sheet's entries or an absent entry each fail once and skip
                    // the deeper checks.
                    EXPECT_LT(img.image, sheet->second.size()) << name;
                    if (img.image >= sheet->second.size()) continue;
                    const auto& entry = sheet->second[img.image];
                    EXPECT_TRUE(entry) << name << " image " << img.image;
                    if (!entry) continue;
                    EXPECT_FALSE(entry->points.empty()) << name;
                }
    }

    const auto menu = get<files::Screen>("/menu.ron");
    ASSERT_TRUE(menu);
    for (const files::Text& t : menu->text) {
        SCOPED_TRACE(t.string);
        const auto font = atlas(t.font);
        EXPECT_TRUE(font);
        if (!font) continue;
        // The layout must give one placed glyph for each byte of the string.
        const auto laid = text::layout(t, *font);
        EXPECT_TRUE(laid) << t.string << ": " << laid.error().debug_form();
        if (!laid) continue;
        EXPECT_EQ(laid->size(), t.string.size());
    }
}

// The labels of the menu's rows stand on the board behind them, clear of its frame: under every
// pixel that their glyphs draw the picture shows only what it shows under the first row's label,
// the board's ground and stripes.
TEST_F(SampleFolder, TheMenuRowsLabelsStandOnTheBoardClearOfItsFrame) {
    const auto menu = get<files::Screen>("/menu.ron");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->background);
    const auto board = picture(*menu->background);
    ASSERT_TRUE(board);
    std::vector<std::pair<std::string, std::set<std::size_t>>> rows;
    for (const files::Text& t : menu->text) {
        if (t.centered) continue;  // the title and the lines about the game, not rows
        const auto font = atlas(t.font);
        ASSERT_TRUE(font);
        const auto laid = text::layout(t, *font);
        ASSERT_TRUE(laid) << t.string;
        // Glyph source rectangles are fractions of the atlas. at() scales them by the atlas width
        // on both axes, e.g. 0.25 of a 128-pixel-wide atlas is 32, and the pixel index below uses
        // that width as the row stride.
        const auto side = static_cast<long>(font->width);
        const auto at = [&](float fraction) { return std::lround(fraction * float(side)); };
        auto& under = rows.emplace_back(t.string, std::set<std::size_t>{}).second;
        for (const auto& glyph : *laid) {
            const long sx = at(glyph.src.x), sy = at(glyph.src.y);
            for (long y = 0; y < at(glyph.src.h); ++y)
                for (long x = 0; x < at(glyph.src.w); ++x) {
                    // Font pixels of value 0 are skipped, so only pixels the glyph draws are
                    // looked at.
                    if (font->pixels[static_cast<std::size_t>((sy + y) * side + sx + x)] == 0)
                        continue;
                    const long px = std::lround(glyph.dest.x) + x;
                    const long py = std::lround(glyph.dest.y) + y;
                    // The board is taken as 320 by 200; a glyph pixel outside it fails here
                    // instead of reading past the picture.
                    ASSERT_TRUE(px >= 0 && px < 320 && py >= 0 && py < 200) << t.string;
                    // The board's palette index under that pixel joins this label's set.
                    under.insert(board->pixels[static_cast<std::size_t>(py * 320 + px)]);
                }
        }
    }
    // The four non-centred texts are the rows, and rows[0] is the first of them in menu order.
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& [label, under] : rows) {
        SCOPED_TRACE(label);
        // The first row trivially passes against itself; any other row whose glyphs cover a colour
        // the first label never sits on fails.
        EXPECT_THAT(under, testing::IsSubsetOf(rows[0].second));
    }
}

}  // namespace
