// The encounter set-up and scene under a real context, on copies of the sample resource folder
// that each test changes where it matters: the world's resources and spawners, the boundary
// and the lanes, the palettes, the scenery images, the background canvas by its pixels, the
// drawing state left behind, the logic steps and the outline overlay, and every fatal stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/components/collision.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/health.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/spawn.hpp"
#include "combat/damage.hpp"
#include "combat/knight_palettes.hpp"
#include "combat/systems/boundary.hpp"
#include "combat/systems/health.hpp"
#include "components/draw.hpp"
#include "dosfmt/collide.hpp"
#include "dosfmt/piv.hpp"
#include "dosfmt/terrain.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/damage.hpp"
#include "files/error.hpp"
#include "files/palettes.hpp"
#include "files/terrain.hpp"
#include "platform/ecs/join.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/encounter.hpp"
#include "scenes/encounter_background.hpp"
#include "scenes/encounter_knights.hpp"
#include "scenes/encounter_textures.hpp"
#include "scenes/fade.hpp"
#include "scenes/fight_context.hpp"
#include "scenes/main.hpp"
#include "scenes/world.hpp"
#include "sprite_data.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace gfx = platform::framework::graphics;
using combat::components::spawn::SpawnPool;
using platform::store::ResourceKey;
using scenes::encounter::EncounterScene;
using Px = std::array<std::uint8_t, 4>;

using test_fight::Folder;

// Returns terrain file bytes with the given header values and object records, written by the
// dosfmt writer.
std::vector<std::uint8_t> terrain(std::vector<std::uint16_t> header,
                                  std::vector<dosfmt::TerrainRecord> objects) {
    return dosfmt::write_terrain(header, objects);
}

// The context over one folder alone (no sample root behind it).
struct Fight {
    explicit Fight(const Folder& folder) : fc(folder.path(), /*alone=*/true) {}
    test_fight::FightContext fc;
    platform::framework::Context& ctx() { return *fc.ctx; }
    game::Game& game() { return *fc.game; }
    // Creates the encounter from the practice unit kinds on the background "wab1". A failure is
    // recorded with the error's debug form and returns nullptr, so callers still ASSERT on the
    // result.
    std::unique_ptr<EncounterScene> build(const std::string& terrain_name = "wa1.t") {
        auto made = EncounterScene::create(ctx(), game(), scenes::encounter::practice_unit_kinds(),
                                           "wab1", terrain_name);
        EXPECT_TRUE(made) << made.error().debug_form();
        return made ? std::move(*made) : nullptr;
    }
    template <class T>
    std::shared_ptr<const T> get(const std::string& key) {
        // Loads through the game's store under a plain key; a failed load is recorded and returns
        // nullptr.
        auto got = game().store.get<T>(ResourceKey(key), ctx());
        EXPECT_TRUE(got);
        return got ? *got : nullptr;
    }
};

// Returns the spawners of units that must live; the tests read these as the knights' pools and
// index them by position.
std::vector<const SpawnPool*> spawners(EncounterScene& scene) {
    std::vector<const SpawnPool*> out;
    auto& world = scene.world();
    for (auto [e, pool, live] :
         platform::ecs::join(world.entities(), world.storage<SpawnPool>(),
                             world.storage<combat::components::health::MustLive>()))
        out.push_back(&pool);
    return out;
}

TEST(EncounterSetUp, FillsTheWorldWithCopiesOfTheData) {
    Folder folder;
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    // The transform depth is taken before build, to check that build leaves exactly one more.
    const std::size_t depth = gfx::transform_depth(f.ctx());
    auto scene = f.build("wa2.t");
    ASSERT_TRUE(scene);
    auto& world = scene->world();

    const auto& sprites = world.resource<animation::SpriteData>();
    // Only the two practice kinds are in the sprite data, each equal to its file.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites.at("knight"), *f.get<files::AnimationMap>("/knight.ron"));
    EXPECT_EQ(sprites.at("dagger"), *f.get<files::AnimationMap>("/dagger.ron"));

    std::set<std::string> sheets;
    for (const auto& [kind, anims] : sprites)
        for (const auto& [name, a] : anims)
            for (const auto& frame : a.frames)
                for (const auto& image : frame.images) sheets.insert(image.sheet);
    const auto& textures = world.resource<scenes::encounter::EncounterTextures>();
    // With equal sizes and every referenced sheet present, the textures hold exactly the sheets
    // the animations use, each equal to an atlas loaded through the dos files.
    EXPECT_EQ(textures.size(), sheets.size());
    for (const std::string& sheet : sheets) {
        ASSERT_TRUE(textures.contains(sheet)) << sheet;
        EXPECT_EQ(textures.at(sheet),
                  *f.game()
                       .store
                       .get<objects::TextureAtlas>(ResourceKey(sheet), f.ctx(),
                                                   &objects::TextureAtlas::load_from_dos_files)
                       .value());
    }

    EXPECT_EQ(world.resource<combat::damage::DamageTables>().tables,
              static_cast<const files::DamageMap::Base&>(*f.get<files::DamageMap>("/damage.ron")));
    EXPECT_FALSE(world.resource<combat::systems::health::CombatDone>().value);
    EXPECT_EQ(world.resource<files::collide::CollisionBoxes>(),
              *f.get<files::collide::CollisionBoxes>("collide"));
    const auto terrain_file = f.get<files::terrain::TerrainFile>("wa2.t");
    // The boundary is derived from the terrain's ymax: its second field is ymax minus 30.
    const std::uint32_t ymax = *scenes::encounter::ymax(*terrain_file);
    EXPECT_EQ(
        world.resource<combat::systems::boundary::Boundary>(),
        (combat::systems::boundary::Boundary{0, static_cast<std::int32_t>(ymax) - 30, 320, 150}));

    // Two players: two spawners, no black knight; nothing spawned yet.
    EXPECT_EQ(spawners(*scene).size(), 2u);
    // No Position exists yet, because spawning waits for the first logic step.
    EXPECT_EQ(world.storage<combat::components::movement::Position>().size(), 0u);
    // The default palette is the background picture's palette.
    EXPECT_EQ(scene->default_palette(), f.get<piv::Piv>("wab1")->palette);
    EXPECT_EQ(scene->tick_toggle(), 0u);
    EXPECT_EQ(scene->end_counter(), 0u);
    // The background canvas is 800 by 600 here, the test context's screen size, not the 320 by 200
    // picture.
    EXPECT_EQ(scene->background().width(), 800);
    EXPECT_EQ(scene->background().height(), 600);

    // Drawing goes to the window again, under the scale pushed over the identity.
    EXPECT_EQ(gfx::transform_depth(f.ctx()), depth + 1);
    EXPECT_EQ(gfx::transform(f.ctx()), gfx::Matrix::scaling(2.0f, 2.0f));
    gfx::pop_transform(f.ctx());
    EXPECT_EQ(gfx::transform(f.ctx()), gfx::Matrix::identity());
    // (a canvas cannot be drawn while it is the target)
    EXPECT_TRUE(gfx::draw(f.ctx(), scene->background(), gfx::DrawParam()));
}

// Each case gives header values, the boundary and the three spawn lane rows. The boundary row is
// the largest header value minus 30, e.g. {70, 95, 80} has 95 and gives 65, and {20, 12} gives
// -10.
TEST(EncounterSetUp, BoundaryAndStartRowsFromTheHeaderValues) {
    struct Case {
        std::vector<std::uint16_t> header;
        combat::systems::boundary::Boundary boundary;
        std::array<std::int32_t, 3> lanes;
    };
    const std::vector<Case> cases{
        {{70, 95, 80}, {0, 65, 320, 150}, {126, 74, 100}},
        {{20, 12}, {0, -10, 320, 150}, {108, 18, 63}},
        {{210}, {0, 180, 320, 150}, {156, 161, 158}},
    };
    Folder folder;
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // A terrain name of its own for each case: the store keeps what it loaded.
        const std::string name = "wa" + std::to_string(i + 1) + ".t";
        folder.write("gravelorn/" + name, terrain(c.header, {}));
        // Players and start lane are reset each time because building advances start_lane, as the
        // next test shows.
        f.game().players = 3;
        f.game().start_lane = 0;
        auto scene = f.build(name);
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->world().resource<combat::systems::boundary::Boundary>(), c.boundary);
        const auto pools = spawners(*scene);
        ASSERT_EQ(pools.size(), 3u);
        for (std::size_t lane = 0; lane < 3; ++lane) {
            // From start lane 0 with three players, pool i stands on lane i, and lane_y over the
            // largest header value gives the same row.
            EXPECT_EQ(pools[lane]->unit_template.position.y, c.lanes[lane]) << lane;
            EXPECT_EQ(
                scenes::encounter::lane_y(static_cast<std::uint32_t>(lane),
                                          *std::max_element(c.header.begin(), c.header.end())),
                c.lanes[lane]);
        }
    }
}

TEST(EncounterSetUp, KnightsTakeTheLanesInTurnFromFightToFight) {
    Folder folder;
    // The largest header value is 95, so lanes 0, 1 and 2 are rows 126, 74 and 100, as in the
    // first case above.
    folder.write("gravelorn/wa1.t", terrain({70, 95, 80}, {}));
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    using combat::components::movement::Controller;
    using combat::components::movement::Position;
    struct Knight {
        Position at;
        std::int8_t facing;
        std::string palette;
        std::optional<Controller> controller;
        bool ai;
    };
    // Every spawner must hold a knight entering and drawn facing right with one spawn point; the
    // fields that vary are returned for comparison.
    const auto knights = [&](EncounterScene& scene) {
        std::vector<Knight> out;
        for (const SpawnPool* p : spawners(scene)) {
            const auto& t = p->unit_template;
            EXPECT_EQ(t.unit_type, "knight");
            EXPECT_EQ(t.draw.animation, "entrance");
            EXPECT_EQ(t.draw.direction, 1);
            EXPECT_EQ(p->points.size(), 1u);
            out.push_back(
                {t.position, t.state.direction, t.palette.name, t.controller, t.ai.has_value()});
        }
        return out;
    };
    // Builds a controller with zero axes, the button released, and the given x, y and button
    // bindings.
    const auto ctl = [](std::uint8_t x, std::uint8_t y, std::uint8_t b) {
        return Controller{0, 0, false, x, y, b};
    };

    // Two players from lane 0: (250, 126) and (30, 74); the counter ends at 2.
    f.game().players = 2;
    // The knights alternate sides: the first stands at x 250 facing left, the second at x 30
    // facing right, each on the next lane.
    auto first = knights(*f.build());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].at, (Position{250, 126}));
    EXPECT_EQ(first[0].facing, -1);
    EXPECT_EQ(first[0].palette, "blue_knight");
    EXPECT_EQ(first[0].controller, ctl(1, 0, 0));
    EXPECT_EQ(first[1].at, (Position{30, 74}));
    EXPECT_EQ(first[1].facing, 1);
    EXPECT_EQ(first[1].palette, "green_knight");
    EXPECT_EQ(first[1].controller, ctl(3, 2, 1));
    EXPECT_EQ(f.game().start_lane, 2u);

    // The next fight runs on from lane 2.
    auto second = knights(*f.build());
    // From lane 2 the lanes are 2 and then 0, which are rows 100 and 126, and the counter ends at
    // 1.
    EXPECT_EQ(second[0].at.y, 100);
    EXPECT_EQ(second[1].at.y, 126);
    EXPECT_EQ(f.game().start_lane, 1u);

    // Four players take lanes 0, 1, 2, 0.
    f.game().players = 4;
    // Start lane is reset to 0, so the four knights take lanes 0, 1, 2 and 0.
    f.game().start_lane = 0;
    auto four = knights(*f.build());
    ASSERT_EQ(four.size(), 4u);
    // The third and fourth knights stand 10 further in than the first two, at 240 and 40, and take
    // the next palette and bindings.
    EXPECT_EQ(four[2].at, (Position{240, 100}));
    EXPECT_EQ(four[2].palette, "red_knight");
    EXPECT_EQ(four[2].controller, ctl(5, 4, 2));
    EXPECT_EQ(four[3].at, (Position{40, 126}));
    EXPECT_EQ(four[3].facing, 1);
    EXPECT_EQ(four[3].controller, ctl(7, 6, 3));
    EXPECT_EQ(f.game().start_lane, 1u);

    // One player: the black knight follows on the next lane, steered by the computer.
    f.game().players = 1;
    f.game().start_lane = 1;
    // From lane 1, the player stands on lane 1 (row 74) at the right, and the black knight stands
    // on lane 2 (row 100) at the left.
    auto one = knights(*f.build());
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].at, (Position{250, 74}));
    EXPECT_EQ(one[0].facing, -1);
    EXPECT_EQ(one[1].at, (Position{30, 100}));
    EXPECT_EQ(one[1].facing, 1);
    EXPECT_EQ(one[1].palette, "black_knight");
    // The computer knight has no controller but does have AI state, and the counter reads 3 after
    // this fight.
    EXPECT_FALSE(one[1].controller);
    EXPECT_TRUE(one[1].ai);
    EXPECT_EQ(f.game().start_lane, 3u);
    auto scene = f.build();
    // A fresh build is used to compare the second spawner's AI with black_knight_ai, whose fields
    // are fixed by the next check.
    EXPECT_EQ(spawners(*scene)[1]->unit_template.ai, scenes::encounter::black_knight_ai());
    EXPECT_EQ(scenes::encounter::black_knight_ai(),
              (combat::components::ai::AiState{"black_knight", std::nullopt, 80, 100, 4}));
}

TEST(EncounterSetUp, KnightsWearTheBasePaletteWithTheirThreeColours) {
    Folder folder;
    // Swaps at 7 (inside the knights' own entries, so overwritten) and at 9 and 12.
    folder.write("palettes.ron", test_fight::replaced(folder.text("palettes.ron"), "TroggSpear: {",
                                                      "TroggSpear: {7: 0x0f0, 12: 0x00f, "));
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    f.game().players = 3;
    auto scene = f.build("wa3.t");  // Swampland: the base palette comes from "sw1"
    ASSERT_TRUE(scene);
    // The expected palette repeats the set-up by hand: sw1's raw words first, then every
    // TroggSpear swap in order.
    auto swaps = files::AssetPaletteMap::parse_str(folder.text("palettes.ron"));
    ASSERT_TRUE(swaps);
    const auto sheet = f.get<piv::Piv>("sw1");
    std::vector<std::uint16_t> base = sheet->raw_palette;
    for (const auto& [i, w] : swaps->at(files::Asset::TroggSpear)) base[i] = w;
    const auto yaml = f.get<files::PaletteMap>("/palettes.yaml");
    const auto pools = spawners(*scene);
    ASSERT_EQ(pools.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::vector<std::uint16_t> words = base;
        const auto& three = yaml->at(std::string(combat::knight_palettes::kPlayers[i]));
        // Each knight's three colours go to words 6 to 8. That is why the swap at 7 never shows,
        // while the one at 12, 0x00f, reads as {0, 0, 240, 255}.
        std::copy(three.begin(), three.end(), words.begin() + 6);
        const auto& colours = pools[i]->unit_template.palette.colours;
        EXPECT_EQ(colours, piv::palette_to_rgba(words));
        EXPECT_EQ(colours[12], (piv::Rgba{0, 0, 240, 255}));
        EXPECT_NE(colours[7], (piv::Rgba{0, 240, 0, 255}));
    }
    // The picture in the store keeps its file colours.
    std::ifstream file(folder.path() / "gravelorn/sw1.piv", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(sheet->raw_palette, piv::Piv::read(bytes)->raw_palette);
}

TEST(EncounterSetUp, SceneryImagesAreMadeOncePerSheetAndTerrainType) {
    Folder folder;
    // Going by the next test, kind 3 draws from fo1 and kind 0 from fo2, followed by image index,
    // x and y, so both sheets appear.
    const std::vector<dosfmt::TerrainRecord> pieces{{3, 1, 10, 10}, {0, 2, 50, 10}};
    folder.write("gravelorn/wa2.t", terrain({90}, pieces));  // Forest
    folder.write("gravelorn/wa6.t", terrain({90}, pieces));  // Forest
    folder.write("gravelorn/wa1.t", terrain({90}, pieces));  // Grassland
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    const auto keys = [&] {
        std::set<std::string> out;
        for (const auto& [k, v] : f.game().image_cache) out.insert(k);
        return out;
    };
    ASSERT_TRUE(f.build("wa2.t"));
    // Cache keys join the sheet and the terrain type, and one build of a Forest terrain makes one
    // image per sheet.
    EXPECT_EQ(keys(), (std::set<std::string>{"fo1-Forest", "fo2-Forest"}));
    const auto made = f.game().image_cache.at("fo1-Forest").texture();
    EXPECT_EQ(f.game().image_cache.at("fo1-Forest").width(), 512);
    ASSERT_TRUE(f.build("wa6.t"));
    // A second Forest terrain reuses the cached texture and adds no key.
    EXPECT_EQ(f.game().image_cache.at("fo1-Forest").texture(), made);
    EXPECT_EQ(keys().size(), 2u);
    ASSERT_TRUE(f.build("wa1.t"));
    // A Grassland terrain makes its own two images next to the Forest ones.
    EXPECT_EQ(keys(), (std::set<std::string>{"fo1-Forest", "fo2-Forest", "fo1-Grassland",
                                             "fo2-Grassland"}));
}

// The expected canvas is built by hand: the 320 by 200 background at the origin, then each piece's
// 32 by 25 cell in list order. Where two pieces both draw, the later one overwrites the earlier.
TEST(EncounterSetUp, CanvasHoldsTheBackgroundWithTheSceneryOverIt) {
    Folder folder;
    // Cell 12 at (100, 60); cell 95 and cell 80 lie below the sheet's picture; a piece of
    // "fo2" at (300, 190) runs past the picture's corner; a later piece covers an earlier.
    const std::vector<dosfmt::TerrainRecord> pieces{
        {3, 12, 100, 60}, {3, 95, 0, 0}, {3, 80, 40, 0}, {0, 3, 300, 190}, {3, 4, 110, 70}};
    folder.write("gravelorn/wa1.t", terrain({90}, pieces));
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    auto scene = f.build("wa1.t");
    ASSERT_TRUE(scene);

    const std::uint32_t w = 800, h = 600;
    std::vector<Px> want(w * h, Px{0, 0, 0, 0});
    const auto put = [&](std::uint32_t x, std::uint32_t y, const piv::Rgba& c) {
        // Points off the 800 by 600 canvas and colours with alpha 0 are skipped, so they leave
        // what lies beneath; everything drawn is opaque.
        if (x < w && y < h && c[3] != 0) want[y * w + x] = {c[0], c[1], c[2], 255};
    };
    const auto bg = f.get<piv::Piv>("wab1");
    for (std::uint32_t y = 0; y < 200; ++y)
        for (std::uint32_t x = 0; x < 320; ++x) put(x, y, bg->palette[bg->pixels[y * 320 + x]]);
    for (const auto& p : pieces) {
        const auto sheet = f.get<piv::Piv>(p.kind == 3 ? "fo1" : "fo2");
        // The cell's origin comes from SCENERY_TILE_RECTS by image index, and its size is taken as
        // 32 by 25.
        const auto cell = scenes::encounter::SCENERY_TILE_RECTS()[p.image_index];
        for (std::uint32_t dy = 0; dy < 25; ++dy)
            for (std::uint32_t dx = 0; dx < 32; ++dx) {
                const std::uint32_t sx = cell.x + dx, sy = cell.y + dy;
                // Rows of a cell at or past row 200 of the sheet are skipped, which is what cells
                // 95 and 80 run into.
                if (sy < 200) put(p.x + dx, p.y + dy, sheet->palette[sheet->pixels[sy * 320 + sx]]);
            }
    }
    // The canvas is made the target only to read its pixels, and then the window is restored.
    gfx::set_canvas(f.ctx(), &scene->background());
    auto got = gfx::read_pixels(f.ctx());
    gfx::set_canvas(f.ctx(), nullptr);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->width, w);
    int bad = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if (got->at(x, y) != want[y * w + x] && ++bad < 5) ADD_FAILURE() << x << ", " << y;
    EXPECT_EQ(bad, 0);
}

// The canvas is as large as the screen, which "/conf.toml" sets: an 8K screen is within its
// budget, a larger one stops the program before the canvas is made.
TEST(EncounterSetUpDeathTest, CanvasPastItsBudgetIsFatal) {
    // At 4 bytes a pixel, the budget is 8192 x 4096 x 4 = 134217728 bytes. 7680 x 4320 fits, a
    // zero height takes nothing, and 8192 x 4097 is one row, 32768 bytes, over.
    scenes::encounter::refuse_oversized_canvas(7680, 4320);
    scenes::encounter::refuse_oversized_canvas(65535, 0);
    EXPECT_EXIT(scenes::encounter::refuse_oversized_canvas(8192, 4097),
                testing::ExitedWithCode(101),
                "^the background canvas of 8192 x 4097 pixels would take 134250496 bytes, more "
                "than the budget of 134217728 bytes\n$");
}

// These are errors that create returns rather than stops on: a missing palettes.ron comes back as
// a framework load error, and a swap at colour 40 of a 16-colour palette comes back as
// ColourSwapFailed.
TEST(EncounterSetUp, ErrorsThatAreReturned) {
    {
        Folder folder;
        folder.remove("palettes.ron");
        Fight f(folder);
        ASSERT_TRUE(f.fc);
        auto made = EncounterScene::create(
            f.ctx(), f.game(), scenes::encounter::practice_unit_kinds(), "wab1", "wa1.t");
        ASSERT_FALSE(made);
        EXPECT_TRUE(made.error().get_if<files::LoadError::Framework>())
            << made.error().debug_form();
    }
    {
        Folder folder;
        folder.edit("palettes.ron", "TroggSpear: {", "TroggSpear: {40: 0x111, ");
        Fight f(folder);
        ASSERT_TRUE(f.fc);
        auto made = EncounterScene::create(
            f.ctx(), f.game(), scenes::encounter::practice_unit_kinds(), "wab1", "wa1.t");
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error().debug_form(),
                  "ColourSwapFailed(\"Tried swapping the 40th colour when the palette only has 16 "
                  "colours\")");
    }
}

// "collide.hit" as the blocks that `boxes` holds.
std::string collide_text(const files::collide::CollisionBoxes& boxes) {
    // Writes one block per sheet in the map's order, each with its entries in image order.
    std::vector<dosfmt::CollideBlock> blocks;
    for (const auto& [sheet, entries] : boxes.sheets) {
        dosfmt::CollideBlock& block = blocks.emplace_back(dosfmt::CollideBlock{sheet, {}});
        for (const auto& entry : entries) {
            if (!entry) {
                // An absent entry is written as an empty one, so the images after it keep their
                // indexes.
                block.entries.emplace_back();
                continue;
            }
            std::vector<std::pair<unsigned, unsigned>> points;
            for (const auto& [x, y] : entry->points) points.emplace_back(x, y);
            block.entries.emplace_back(std::move(points));
        }
    }
    return dosfmt::write_collide_hit(blocks);
}

// Weapon images that "collide.hit" gives no striking points never strike, and the fight is
// built and stepped all the same.
TEST(EncounterSetUp, WeaponImagesWithoutStrikingPointsAreAccepted) {
    struct Case {
        const char* name;
        std::function<void(files::collide::CollisionBoxes&)> change;
    };
    // The chop's sword is image 18 of "sword.cel".
    const Case cases[] = {
        {"no block for the sheet", [](auto& b) { b.sheets.erase("sword.cel"); }},
        {"a block that ends before the image", [](auto& b) { b.sheets["sword.cel"].resize(18); }},
        {"an absent entry", [](auto& b) { b.sheets["sword.cel"][18].reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        auto boxes = files::collide::parse_collide_hit(folder.text("gravelorn/collide.hit"));
        ASSERT_TRUE(boxes);
        // Image 18 is checked to exist with an entry before the change, so each case really
        // removes the chop's striking points.
        ASSERT_GT(boxes->sheets["sword.cel"].size(), 18u);
        ASSERT_TRUE(boxes->sheets["sword.cel"][18]);
        c.change(*boxes);
        folder.write("gravelorn/collide.hit", collide_text(*boxes));
        Fight f(folder);
        ASSERT_TRUE(f.fc);
        auto scene = f.build();
        ASSERT_TRUE(scene);
        // The world holds exactly the changed boxes, so the fight runs without those points.
        EXPECT_EQ(scene->world().resource<files::collide::CollisionBoxes>(), *boxes);
        // The knights spawn, enter and stand.
        for (int update = 0; update < 20; ++update) scene->update(f.game(), f.ctx());
        // Two Health components remain after 20 updates, which are ten logic steps: both knights
        // are in the world.
        EXPECT_EQ(scene->world().storage<combat::components::health::Health>().size(), 2u);
    }
}

// A knight's colour list of any length plays, as long as its palette covers its sheets; the
// lists of knights not in the fight are not looked at.
TEST(EncounterSetUp, KnightColourListsThatPlay) {
    struct Case {
        const char* name;
        std::function<void(const Folder&)> change;
        std::size_t blue_colours;
    };
    // The blue knight's palette size follows its list: three words give 16 colours, four give 17,
    // and two give 15.
    const Case cases[] = {
        {"a longer list",
         [](const Folder& d) {
             d.edit("palettes.yaml", "blue_knight: [0x125,", "blue_knight: [0x125, 0x126,");
         },
         17},
        // The sample's knight sheets use colours 0 to 14.
        {"a shorter list whose palette still covers the sheets",
         [](const Folder& d) {
             d.edit("palettes.yaml", "blue_knight: [0x125, 0x24a,", "blue_knight: [0x125,");
         },
         15},
        {"no list for a knight who does not fight",
         [](const Folder& d) {
             // Only two knights fight, so renaming the orange and black keys removes lists that
             // nothing reads.
             d.edit("palettes.yaml", "orange_knight:", "orangeish:");
             d.edit("palettes.yaml", "black_knight:", "blackish:");
         },
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        c.change(folder);
        Fight f(folder);
        ASSERT_TRUE(f.fc);
        auto scene = f.build();
        ASSERT_TRUE(scene);
        const std::vector<const SpawnPool*> pools = spawners(*scene);
        ASSERT_EQ(pools.size(), 2u);
        EXPECT_EQ(pools[0]->unit_template.palette.name, "blue_knight");
        EXPECT_EQ(pools[0]->unit_template.palette.colours.size(), c.blue_colours);
        // The knights enter and are drawn in their colours.
        for (int update = 0; update < 20; ++update) scene->update(f.game(), f.ctx());
        EXPECT_EQ(scene->world().storage<combat::components::health::Health>().size(), 2u);
        // Drawing the knights in each palette must succeed.
        EXPECT_TRUE(scene->draw(f.game(), f.ctx()));
    }
}

// --- The logic steps and the overlay --------------------------------------------------------

class EncounterSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.fc);
        scene = f.build();
        ASSERT_TRUE(scene);
    }
    Folder folder;
    // f is declared after folder, so the folder exists when the fight is built over it.
    Fight f{folder};
    std::unique_ptr<EncounterScene> scene;
};

TEST_F(EncounterSteps, EverySecondUpdateRunsAStepAndCopiesTheControls) {
    using combat::components::movement::Controller;
    auto& world = scene->world();
    // A controller of its own (no unit around it): never-used controls read as nothing.
    const auto e = world.create_with(Controller{1, -1, true, 3, 2, 1});
    // Reads the controller's current value on each call.
    const auto controller = [&] { return *world.storage<Controller>().get(e); };

    // The first update runs a step: the toggle turns to 1, and the copied controls replace the
    // preset axes and button while the bindings stay.
    EXPECT_TRUE(scene->update(f.game(), f.ctx()).variant().index() == 0);
    EXPECT_EQ(scene->tick_toggle(), 1u);
    EXPECT_EQ(controller(), (Controller{0, 0, false, 3, 2, 1}));
    // The first step spawned the knights; they arrive at the next step's maintenance.
    const std::size_t units = world.storage<combat::components::health::Health>().size();

    // Player 2 pushes right and holds the button: the second update does nothing.
    f.game().input.apply_effect(controls::ControlEffect(controls::Axis{3, true}), true);
    // Axis 3 and button 1 match this controller's x and button bindings; its y binding, 2, stays
    // idle.
    f.game().input.apply_effect(controls::ControlEffect(controls::Button{1}), true);
    EXPECT_TRUE(scene->update(f.game(), f.ctx()).variant().index() == 0);
    // The second update runs no step: the toggle is back to 0, the controller is unchanged and no
    // unit is added.
    EXPECT_EQ(scene->tick_toggle(), 0u);
    EXPECT_EQ(controller(), (Controller{0, 0, false, 3, 2, 1}));
    EXPECT_EQ(world.storage<combat::components::health::Health>().size(), units);

    EXPECT_TRUE(scene->update(f.game(), f.ctx()).variant().index() == 0);
    // The third update's step copies the held input, giving an x axis of 1 and the button down.
    EXPECT_EQ(controller(), (Controller{1, 0, true, 3, 2, 1}));
    EXPECT_EQ(world.storage<combat::components::health::Health>().size(), 2u);
}

TEST_F(EncounterSteps, TheFadeOutFollows35StepsAfterTheEnd) {
    // Encounter 8 is used to show the number wrapping to 1; CombatDone is set by hand instead of
    // by a fight ending.
    f.game().encounter_number = 8;
    scene->world().resource<combat::systems::health::CombatDone>().value = true;
    for (int step = 0; step < 35; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(scene->update(f.game(), f.ctx()).variant().index() == 0);
        ASSERT_TRUE(scene->update(f.game(), f.ctx()).variant().index() == 0);
        // Two updates make one step, and each step after the end adds one to the counter.
        EXPECT_EQ(scene->end_counter(), static_cast<std::uint32_t>(step + 1));
    }
    EXPECT_TRUE(f.game().start_encounter);
    // The 71st update is a step: the counter passes 35, alternative 1 is returned, start_encounter
    // is cleared, and encounter 8 is followed by 1.
    auto change = scene->update(f.game(), f.ctx());
    ASSERT_EQ(change.variant().index(), 1u);
    EXPECT_EQ(scene->end_counter(), 36u);
    EXPECT_FALSE(f.game().start_encounter);
    EXPECT_EQ(f.game().encounter_number, 1u);

    f.game().encounter_number = 3;
    // With the counter already past 35, the next step returns the change at once: one idle update,
    // then a step, and encounter 3 becomes 4.
    scene->update(f.game(), f.ctx());
    EXPECT_EQ(scene->update(f.game(), f.ctx()).variant().index(), 1u);
    EXPECT_EQ(f.game().encounter_number, 4u);
}

TEST_F(EncounterSteps, OverlayOutlinesBodiesThenWeaponsAndTheirPoints) {
    using namespace combat::components::collision;
    auto& world = scene->world();
    // Creates one entity with a 6 by 4 body part at (10, 10) and two weapon parts: one with points
    // (30, 30) and (33, 31) in a 4 by 2 rectangle, and one with no points.
    world.create_with(Body{std::vector<BodyPart>{{"knight.cel", {10, 10, 6, 4}, 0}}, std::nullopt},
                      Weapon{std::vector<WeaponPart>{{{{30, 30}, {33, 31}}, {30, 30, 4, 2}},
                                                     {{}, {50, 50, 3, 3}}}});
    // A later entity's body under an earlier one's weapon: the weapon is drawn over it.
    world.create_with(
        Body{std::vector<BodyPart>{{"knight.cel", {30, 30, 10, 10}, 0}}, std::nullopt});
    world.create_with(Body{}, Weapon{});  // no parts: no outline
    ASSERT_TRUE(gfx::clear(f.ctx(), gfx::Color::black()));
    ASSERT_TRUE(scene->draw_overlay(f.ctx()));
    auto p = gfx::read_pixels(f.ctx());
    ASSERT_TRUE(p);
    // The overlay is drawn under the 2x scale, so each game pixel (x, y) is read at (2x, 2y).
    const auto at = [&](int x, int y) { return p->at(2 * x, 2 * y); };
    const Px green{102, 255, 0, 255}, magenta{255, 0, 255, 255}, black{0, 0, 0, 255};
    // Body outlines are green at corners (10, 10) and (15, 13) of the 6 by 4 rectangle, while the
    // interior point (12, 12) stays black.
    EXPECT_EQ(at(10, 10), green);
    EXPECT_EQ(at(15, 13), green);
    EXPECT_EQ(at(12, 12), black);
    EXPECT_EQ(at(30, 30), magenta);  // on the later body's outline too
    EXPECT_EQ(at(35, 30), green);
    EXPECT_EQ(at(39, 39), green);
    // The weapon's point at (33, 31) is magenta.
    EXPECT_EQ(at(33, 31), magenta);
    EXPECT_EQ(at(31, 31), magenta);  // the weapon rectangle's bottom edge
    // (32, 32) lies below the weapon's two-row rectangle and inside the later body, whose interior
    // is not filled.
    EXPECT_EQ(at(32, 32), black);
    // A weapon part without points is still outlined.
    EXPECT_EQ(at(50, 50), magenta);
    EXPECT_EQ(at(51, 51), black);
}

// A knight at the right edge and a dagger flying off it, outlines and all: the window
// outside the 640 x 400 picture is black, whatever an earlier frame left there, and the
// picture is what the background, the entities and the overlay draw over a black frame.
TEST_F(EncounterSteps, NothingIsDrawnOutsideThePictureAndThePictureStaysAsItWas) {
    using namespace combat::components;
    auto& world = scene->world();
    for (int i = 0; i < 4; ++i) scene->update(f.game(), f.ctx());  // the knights are in
    // Every knight is moved to x 318, two pixels from the picture's right edge, so its image runs
    // past that edge.
    for (auto [e, position, health] :
         platform::ecs::join(world.entities(), world.storage<movement::Position>(),
                             world.storage<health::Health>()))
        position.x = 318;
    const auto& fly = world.resource<animation::SpriteData>().at("dagger").at("fly");
    // Creates a flying dagger at x 330, already past the 320-wide picture, with a weapon part for
    // the overlay.
    world.create_with(
        movement::Position{330, 100}, ::components::draw::RenderOrder{0},
        draw::Draw{fly.frames.at(0).images, "fly", 1},
        collision::Weapon{std::vector<collision::WeaponPart>{{{{334, 104}}, {330, 100, 8, 6}}}});

    // The layers are drawn by hand with no clip, giving the reference that the clipped draw is
    // compared with.
    ASSERT_TRUE(gfx::clear(f.ctx(), gfx::Color::black()));
    ASSERT_TRUE(gfx::draw(f.ctx(), scene->background(), gfx::DrawParam()));
    ASSERT_TRUE(scenes::world::draw_entities(world, scene->default_palette(), &scene->background(),
                                             f.game(), f.ctx()));
    ASSERT_TRUE(scene->draw_overlay(f.ctx()));
    const auto unclipped = gfx::read_pixels(f.ctx());
    ASSERT_TRUE(unclipped);

    // Clearing to a non-black colour reveals any part of the window that scene->draw leaves
    // untouched.
    ASSERT_TRUE(gfx::clear(f.ctx(), gfx::Color::from_rgba8(200, 30, 90, 255)));
    ASSERT_TRUE(scene->draw(f.game(), f.ctx()));
    EXPECT_EQ(gfx::clip(f.ctx()), std::nullopt);  // the next scene draws on the whole window
    const auto drawn = gfx::read_pixels(f.ctx());
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, 800u);
    ASSERT_EQ(drawn->height, 600u);

    const Px black{0, 0, 0, 255};
    int lit_before = 0, lit = 0, changed = 0;
    for (std::uint32_t y = 0; y < drawn->height; ++y)
        for (std::uint32_t x = 0; x < drawn->width; ++x) {
            // The picture is 320 by 200 drawn at 2x, so 640 by 400. Inside it, pixels must match
            // the unclipped draw; outside it, lit pixels are counted.
            if (x < 640 && y < 400) {
                changed += drawn->at(x, y) != unclipped->at(x, y);
            } else {
                lit_before += unclipped->at(x, y) != black;
                lit += drawn->at(x, y) != black;
            }
        }
    EXPECT_GT(lit_before, 0);  // the knight, the dagger and its outline reach past the edge
    // Nothing is lit outside the picture, not even the clear colour: after draw, the whole area
    // outside the picture is black.
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(changed, 0);
}

TEST(MainSceneEncounter, AStartPushesThePracticeFightUnderAFadeIn) {
    Folder folder;
    Fight f(folder);
    ASSERT_TRUE(f.fc);
    // Encounter 2 selects the terrain wa2.t, which is looked up in the store afterwards.
    f.game().encounter_number = 2;
    scenes::main::MainScene main;
    auto change = main.update(f.game(), f.ctx());
    // Alternative 2 carries a list of scenes to push, with the encounter first and the fade-in
    // last, so the fade ends up on top.
    ASSERT_EQ(change.variant().index(), 2u);
    const auto& next = std::get<2>(change.variant()).scenes;
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]->name(), "Encounter");
    EXPECT_EQ(next[1]->name(), "Fade in");
    EXPECT_TRUE(f.game().store.contains<files::terrain::TerrainFile>(ResourceKey("wa2.t")));
}

// --- Fatal stops ---------------------------------------------------------------------------

struct Stop {
    const char* name;
    std::function<void(const Folder&)> change;
    std::int32_t players;
    const char* message;  // a regular expression over standard error
    // When set, the folder is loaded through MainScene::update rather than by calling create
    // directly.
    bool through_main = false;
};

// The start of the knight's entrance in knight.ron, written as the file spells it, used to replace
// its frame list.
const std::string kKnightEntrance = "\"entrance\": Animation(\n        frames: [";

// Each row names a fatal case, changes a fresh folder, sets the player count, and gives the
// regular expression that standard error must match.
const std::vector<Stop>& stops() {
    static const std::vector<Stop> table{
        {"EntitiesRon", [](const Folder& d) { d.write("entities.ron", "{"); }, 2,
         "^error loading entities.ron: Loader\\("},
        {"KindMissing",
         [](const Folder& d) { d.write("entities.ron", "{\"knight\": \"/knight.ron\"}"); }, 2,
         "no entry for the unit kind \"dagger\""},
        {"AnimationFile",
         [](const Folder& d) { d.edit("entities.ron", "/dagger.ron", "/none.ron"); }, 2,
         "^error loading entity ron file: Loader\\("},
        {"Atlas",
         [](const Folder& d) {
             // Only knight.cel's atlas entry points at a missing file.
             d.edit("dos_files.ron", "TextureAtlasFile(file: \"knight.cel\"",
                    "TextureAtlasFile(file: \"none.cel\"");
         },
         2, "^Error loading texture atlas knight.cel: Loader\\("},
        {"DamageRon", [](const Folder& d) { d.write("damage.ron", "("); }, 2,
         "^error loading damage.ron: Loader\\("},
        {"BackgroundPicture",
         [](const Folder& d) { d.edit("dos_files.ron", "\"wab1.piv\"", "\"none.piv\""); }, 2,
         "^Error loading piv background wab1: Loader\\("},
        {"PalettesRonDecode", [](const Folder& d) { d.write("palettes.ron", "{Nobody: {}}"); }, 2,
         "^failed result: .*palettes.ron.*: "},
        {"TerrainFile",
         [](const Folder& d) { d.edit("dos_files.ron", "file: \"wa1.t\"", "file: \"none.t\""); }, 2,
         "^Error loading terrain file while building encounter scene: Loader\\("},
        {"ScenerySheet",
         [](const Folder& d) { d.edit("dos_files.ron", "\"fo1.piv\"", "\"none.piv\""); }, 2,
         "^Error loading piv background fo1: Loader\\("},
        {"NoTroggSpear", [](const Folder& d) { d.write("palettes.ron", "{Forest: {}}"); }, 2,
         "^missing value: .*TroggSpear"},
        {"NoHeaderValues", [](const Folder& d) { d.write("gravelorn/wa1.t", terrain({}, {})); }, 2,
         "^error getting ymax\n$"},
        {"PieceSheet",
         [](const Folder& d) {
             // A single piece of kind 0 while fo2.piv's entry is renamed away; the failure is
             // reported from draw_terrain.
             d.write("gravelorn/wa1.t", terrain({90}, {{0, 1, 0, 0}}));
             d.edit("dos_files.ron", "\"fo2.piv\"", "\"none.piv\"");
         },
         2, "^error loading piv image in draw_terrain: Loader\\("},
        {"PieceIndex100",
         [](const Folder& d) {
             // Places image index 100 on a kind-3 piece; the expected message shows both the index
             // and the length as 100.
             d.write("gravelorn/wa1.t", terrain({90}, {{3, 100, 0, 0}}));
         },
         2, "^index out of range: .* 100 .* 100\n$"},
        {"CollisionBoxes",
         [](const Folder& d) { d.edit("dos_files.ron", "\"collide.hit\"", "\"none.hit\""); }, 2,
         "^Error loading collision boxes: Loader\\("},
        {"SpawnAnimations",
         [](const Folder& d) {
             // entities.ron now points at an intact copy, so only a load of /knight.ron itself
             // meets the broken file.
             d.write("k2.ron", d.text("knight.ron"));
             d.edit("entities.ron", "/knight.ron", "/k2.ron");
             d.write("knight.ron", "{");
         },
         2, "^failed result: .*\"knight\".*: Loader\\("},
        {"PalettesYaml", [](const Folder& d) { d.write("palettes.yaml", "x: ["); }, 2,
         "^error loading palette.yaml: Loader\\("},
        {"MovementRon", [](const Folder& d) { d.write("movement.ron", "("); }, 2,
         "^error in movement.ron file: Loader\\("},
        {"NoMovement", [](const Folder& d) { d.write("movement.ron", "{}"); }, 2,
         "^could not lookup movement data\n$"},
        {"NoEntrance",
         [](const Folder& d) { d.edit("knight.ron", "\"entrance\":", "\"entered\":"); }, 2,
         "^missing map entry: .*\"entrance\""},
        {"EntranceWithoutFrames",
         [](const Folder& d) {
             // The entrance gets an empty frame list and the old frames follow under another
             // field, so the file still loads and reading frame 0 stops the program.
             d.edit("knight.ron", kKnightEntrance, "\"entrance\": Animation(frames: [], was: [");
         },
         2, "^index out of range: the index is 0 but the length is 0"},
        {"NoPalette",
         [](const Folder& d) { d.edit("palettes.yaml", "green_knight:", "greenish:"); }, 2,
         "^no palette\n$"},
        {"ShortBasePalette",
         [](const Folder& d) {
             // fo1.piv is rewritten with eight palette words and all-zero pixels, and palettes.ron
             // is left with a single swap at colour 1.
             const std::vector<std::size_t> pixels(piv::kPixels, 0);
             const std::vector<std::uint16_t> eight{0, 1, 2, 3, 4, 5, 6, 7};
             d.write("gravelorn/fo1.piv", dosfmt::write_piv(eight, dosfmt::piv_body(pixels, 3)));
             d.write("palettes.ron", "{TroggSpear: {1: 0x111}}");
         },
         2, "at least 9 colours"},
        {"NoPlayers", [](const Folder&) {}, 0, "^missing value: "},
        {"FivePlayers", [](const Folder&) {}, 5,
         "^index out of range: the index is 4 but the length is 4"},
        {"DataLimits", [](const Folder& d) { d.edit("damage.ron", "\"chop\": 4,", ""); }, 2,
         "^the fight's data breaks the limits of its rules:\n.*damage.ron"},
        // Would draw the knight past its palette's end in the first frame.
        {"ShortKnightPalette",
         [](const Folder& d) {
             // One word in the blue list gives a 14-colour palette, one fewer than the 15 that
             // each of the three sheets needs; the message has one line per sheet, in name order.
             d.edit("palettes.yaml", "blue_knight: [0x125, 0x24a, 0x47e]", "blue_knight: [0x125]");
         },
         2,
         "^the fight's data breaks the limits of its rules:\n"
         "/palettes.yaml: blue_knight: a palette of 14 colours from a list of 1, \"dagger.cel\" "
         "needs 15\n"
         "/palettes.yaml: blue_knight: a palette of 14 colours from a list of 1, \"knight.cel\" "
         "needs 15\n"
         "/palettes.yaml: blue_knight: a palette of 14 colours from a list of 1, \"sword.cel\" "
         "needs 15\n$"},
        // Would stop the fight at the first dagger thrown, which the default palette colours.
        {"DaggerPastTheDefaultPalette",
         [](const Folder& d) {
             // The background gets eight palette words, so the default palette has 8 colours
             // against the dagger sheet's 15.
             const std::vector<std::size_t> pixels(piv::kPixels, 0);
             const std::vector<std::uint16_t> eight{0, 1, 2, 3, 4, 5, 6, 7};
             d.write("gravelorn/wab1.piv", dosfmt::write_piv(eight, dosfmt::piv_body(pixels, 3)));
         },
         2,
         "^the fight's data breaks the limits of its rules:\n"
         "/dagger.ron: fly: the default palette of 8 colours from the background \"wab1\", "
         "\"dagger.cel\" needs 15\n$"},
        {"MainSceneSwap",
         [](const Folder& d) {
             // The same bad swap that create returns as an error stops the program when MainScene
             // receives it.
             d.edit("palettes.ron", "TroggSpear: {", "TroggSpear: {40: 0x111, ");
         },
         2, "^failed to init practice encounter: ColourSwapFailed\\(", true},
    };
    return table;
}

class FatalStop : public ::testing::TestWithParam<Stop> {};

TEST_P(FatalStop, EndsTheProgramWithItsMessage) {
    // Threadsafe death tests re-run the test binary for the child process instead of forking the
    // current one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Stop& stop = GetParam();
    // The child exits with 2 if the context cannot be made and with 0 if nothing stops it; either
    // one fails the expected exit code of 101.
    EXPECT_EXIT(
        {
            Folder folder;
            stop.change(folder);
            Fight f(folder);
            if (!f.fc) std::exit(2);
            f.game().players = stop.players;
            if (stop.through_main) {
                scenes::main::MainScene main;
                main.update(f.game(), f.ctx());
            } else {
                // The result is discarded; only a fatal stop during create matters.
                static_cast<void>(EncounterScene::create(
                    f.ctx(), f.game(), scenes::encounter::practice_unit_kinds(), "wab1", "wa1.t"));
            }
            std::exit(0);
        },
        testing::ExitedWithCode(101), stop.message);
}

// Each instance is named after its row, e.g.
// EncounterSetUp/FatalStop.EndsTheProgramWithItsMessage/NoPalette.
INSTANTIATE_TEST_SUITE_P(EncounterSetUp, FatalStop, ::testing::ValuesIn(stops()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
