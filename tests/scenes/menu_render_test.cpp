// Text batches and menu images under a real context: what they put in the image cache.
#include <gtest/gtest.h>

#include "game.hpp"
#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/menu.hpp"
#include "text.hpp"

namespace {

// Builds a real windowed context with the program's resource folder and a fresh game. Both are
// held in optionals, so they are filled only after the build has been checked.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = platform::framework::ContextBuilder("harrowmerefen", "quilbet")
                        .add_resource_path(std::string(HM_BINARY_DIR) + "/resources")
                        .build();
        ASSERT_TRUE(made) << made.error().message();
        built.emplace(std::move(*made));
        game.emplace(game::Game::create());
    }
    platform::framework::Context& ctx() { return *built->context; }
    // Lists the cache keys in its own iteration order; the expected lists below are in ascending
    // key order.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : game->image_cache) out.push_back(k);
        return out;
    }

    std::optional<platform::framework::ContextAndEvents> built;
    std::optional<game::Game> game;
    // 32 opaque white colours, enough for any index the fonts and sheets use here.
    const std::vector<piv::Rgba> palette =
        std::vector<piv::Rgba>(32, piv::Rgba{255, 255, 255, 255});
};

// The key is the font file with the number passed after the palette appended. Two characters give
// two sprites; a repeat call with 7 adds no key, while 8 adds "bold.f8". Empty text gives no
// sprites but still caches "small.f7".
TEST_F(ImageCache, OneFontImagePerFontAndPaletteHash) {
    const files::Text t{"Hi", "bold.f", true, false, 10, 10};
    auto a = text::as_sprite_batch(t, ctx(), *game, palette, 7);
    ASSERT_TRUE(a) << a.error().debug_form();
    EXPECT_EQ(a->sprites().size(), 2u);
    ASSERT_TRUE(text::as_sprite_batch(t, ctx(), *game, palette, 7));
    EXPECT_EQ(keys(), (std::vector<std::string>{"bold.f7"}));
    ASSERT_TRUE(text::as_sprite_batch(t, ctx(), *game, palette, 8));
    EXPECT_EQ(keys(), (std::vector<std::string>{"bold.f7", "bold.f8"}));

    auto empty = text::as_sprite_batch(files::Text{"", "small.f", false, false, 0, 0}, ctx(), *game,
                                       palette, 7);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->sprites().empty());
    EXPECT_EQ(keys(), (std::vector<std::string>{"bold.f7", "bold.f8", "small.f7"}));
}

// "sel.cel" loads as an image but has no glyph table, so "sel.cel3" is already cached when
// FontDoesNotExist is returned.
TEST_F(ImageCache, SheetWithoutGlyphTableIsReportedAfterItsImageIsCached) {
    auto r = text::as_sprite_batch(files::Text{"A", "sel.cel", false, false, 0, 0}, ctx(), *game,
                                   palette, 3);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().debug_form(), "FontDoesNotExist { font: \"sel.cel\" }");
    EXPECT_EQ(keys(), (std::vector<std::string>{"sel.cel3"}));
}

// Each image is keyed by its sheet name followed by the decimal palette hash, and a second draw
// adds no entries.
TEST_F(ImageCache, MenuImagesAreKeyedBySheetAndPaletteHash) {
    auto menu = scenes::menu::Menu::create(ctx(), game->store, "/menu.ron");
    ASSERT_TRUE(menu) << menu.error().debug_form();
    ASSERT_TRUE(menu->draw(*game, ctx()));
    const std::string hash = std::to_string(menu->palette_hash());
    for (const auto& image : menu->screen().images) {
        EXPECT_TRUE(game->image_cache.contains(image.sheet + hash)) << image.sheet;
    }
    const auto before = game->image_cache.size();
    ASSERT_TRUE(menu->draw(*game, ctx()));
    EXPECT_EQ(game->image_cache.size(), before);
}

// The cursor's image is made on the first draw and kept by the menu, never in the image cache:
// every later frame shows the same pixels as the first, and a second menu makes its own.
TEST_F(ImageCache, TheCursorIsKeptByTheMenuNotInTheCache) {
    namespace graphics = platform::framework::graphics;
    // A failed read gives an empty vector, so the comparisons fail rather than reading past a
    // missing value.
    const auto frame = [&](scenes::main_menu::MainMenu& menu) {
        EXPECT_TRUE(menu.draw(*game, ctx()));
        auto pixels = graphics::read_pixels(ctx());
        EXPECT_TRUE(pixels) << pixels.error().message();
        return pixels ? pixels->rgba : std::vector<std::uint8_t>{};
    };
    auto menu = scenes::main_menu::MainMenu::create(ctx(), game->store);
    ASSERT_TRUE(menu) << menu.error().debug_form();
    const std::string cursor = menu->menu().screen().cursor.sheet;
    const auto first = frame(*menu);
    EXPECT_EQ(frame(*menu), first);
    auto another = scenes::main_menu::MainMenu::create(ctx(), game->store);
    ASSERT_TRUE(another);
    EXPECT_EQ(frame(*another), first);
    // rfind(cursor, 0) is 0 only when a key begins with the cursor's sheet name, so no cached key
    // does.
    for (const std::string& key : keys()) EXPECT_NE(key.rfind(cursor, 0), 0u) << key;
}

}  // namespace
