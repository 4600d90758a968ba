/*
 * Tests of the menu's palette handling, its construction from files and atlas lookups.
 * background_palette pads a 16-colour picture to 32. palette_hash is checked byte for byte against
 * SipHash-1-3. Menu::create is run on a temporary folder through a headless context and a store,
 * both opened only after the files are written. Missing palettes and an atlas index past the
 * rectangles end the process with code 101.
 */
#include "scenes/menu.hpp"

#include <gtest/gtest.h>

#include "platform/siphash.hpp"
#include "scenes/atlas_image.hpp"
#include "support/temp_dir.hpp"

namespace {

using scenes::menu::Menu;

// Only the 16-colour case grows: 16 becomes 32 with entries 16 to 31 set to transparent black, 32
// comes back unchanged, and 8 stays at 8.
TEST(MenuPalette, SixteenBackgroundColoursArePaddedWithTransparentBlack) {
    piv::Piv picture;
    picture.palette.assign(16, piv::Rgba{16, 32, 48, 255});
    const auto padded = Menu::background_palette(picture);
    ASSERT_EQ(padded.size(), 32u);
    EXPECT_EQ(padded[15], (piv::Rgba{16, 32, 48, 255}));
    EXPECT_EQ(padded[16], (piv::Rgba{0, 0, 0, 0}));
    EXPECT_EQ(padded[31], (piv::Rgba{0, 0, 0, 0}));
    picture.palette.assign(32, piv::Rgba{1, 2, 3, 255});
    EXPECT_EQ(Menu::background_palette(picture), picture.palette);
    picture.palette.assign(8, piv::Rgba{1, 2, 3, 255});
    EXPECT_EQ(Menu::background_palette(picture).size(), 8u);
}

TEST(MenuPalette, HashCoversTheCountAndEveryColourInOrder) {
    const std::vector<piv::Rgba> a{{0, 0, 0, 0}, {16, 32, 48, 255}};
    const std::vector<piv::Rgba> reordered{{16, 32, 48, 255}, {0, 0, 0, 0}};
    // The hashed bytes are the count as an 8-byte little-endian value (2), then each colour's four
    // bytes in order: 0,0,0,0 and then 16,32,48,255.
    const std::vector<std::uint8_t> bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 32, 48, 255};
    EXPECT_EQ(scenes::menu::palette_hash(a), platform::siphash::sip13(bytes));
    // The hash depends on the values alone, so a copy hashes the same, while a reordered or
    // shortened list does not.
    EXPECT_EQ(scenes::menu::palette_hash(a), scenes::menu::palette_hash(std::vector<piv::Rgba>(a)));
    EXPECT_NE(scenes::menu::palette_hash(a), scenes::menu::palette_hash(reordered));
    EXPECT_NE(scenes::menu::palette_hash(a),
              scenes::menu::palette_hash(std::vector<piv::Rgba>{a[0]}));
}

class MenuCreate : public ::testing::Test {
protected:
    test_support::TempDir dir;
    std::unique_ptr<platform::framework::Context> ctx;
    std::optional<platform::store::Store> store;

    // Call this after writing the files: the context's filesystem gets the temporary folder as its
    // root.
    void open() {
        platform::framework::Filesystem fs;
        fs.add_root(dir.path());
        ctx = platform::framework::Context::headless(std::move(fs));
        store.emplace(*platform::store::Store::create("."));
    }
};

// With no background the screen uses the "default" palette, and "red_knight" is ignored. Each
// 12-bit word gives 4-bit channels times 16, so 0xf80 becomes 240,128,0; 0x000 comes out with
// alpha 0 and 0xf80 opaque.
TEST_F(MenuCreate, WithoutBackgroundTheDefaultPaletteColoursTheScreen) {
    dir.write(
        "menu.ron",
        "Screen(text: [], images: [], cursor: Image(sheet: \"sel.cel\", image: 0, x: 1, y: 2))");
    dir.write("palettes.yaml", "default: [0x000, 0xf80]\nred_knight: [0x511]\n");
    open();
    const auto menu = Menu::create(*ctx, *store, "/menu.ron");
    ASSERT_TRUE(menu) << menu.error().debug_form();
    EXPECT_FALSE(menu->background());
    EXPECT_EQ(menu->palette(), (std::vector<piv::Rgba>{{0, 0, 0, 0}, {240, 128, 0, 255}}));
    EXPECT_EQ(menu->palette_hash(), scenes::menu::palette_hash(menu->palette()));
}

// With no menu.ron the result is an error whose debug form starts with "ScreenRon(".
TEST_F(MenuCreate, MissingScreenIsAScreenRonError) {
    open();
    const auto menu = Menu::create(*ctx, *store, "/menu.ron");
    ASSERT_FALSE(menu);
    EXPECT_EQ(menu.error().debug_form().rfind("ScreenRon(", 0), 0u) << menu.error().debug_form();
}

using MenuCreateDeathTest = MenuCreate;

// Both failures exit with code 101: no palettes.yaml gives a load message, and a file without a
// "default" entry gives the fetch message.
TEST_F(MenuCreateDeathTest, MissingPalettesStopTheProgram) {
    dir.write(
        "menu.ron",
        "Screen(text: [], images: [], cursor: Image(sheet: \"sel.cel\", image: 0, x: 1, y: 2))");
    open();
    EXPECT_EXIT((void)Menu::create(*ctx, *store, "/menu.ron"), testing::ExitedWithCode(101),
                "^error loading palette.yaml: ");
    dir.write("palettes.yaml", "other: [0x000]\n");
    EXPECT_EXIT((void)Menu::create(*ctx, *store, "/menu.ron"), testing::ExitedWithCode(101),
                "^failed to fetch default palette\n$");
}

// Rect 1 starts at x 8 with width 8, so on a 64-wide atlas both come to 8 / 64 = 0.125. Index 2 is
// past the two rects and exits.
TEST(MenuImageDeathTest, IndexPastTheSheetStopsTheProgram) {
    objects::TextureAtlas atlas;
    atlas.width = 64;
    atlas.rects = {{0, 0, 8, 8}, {8, 0, 8, 8}};
    const auto r = scenes::atlas_image::source_rect(atlas, 1);
    EXPECT_EQ(r.x, 0.125f);
    EXPECT_EQ(r.w, 0.125f);
    EXPECT_EXIT((void)scenes::atlas_image::source_rect(atlas, 2), testing::ExitedWithCode(101),
                "index out of range");
}

}  // namespace
