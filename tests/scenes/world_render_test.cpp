// The entity renderer under a real context: a world filled in code, a tiny atlas put into the
// store, and the window's pixels read back (everything doubled by the global scale).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "combat/components/draw.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/registry.hpp"
#include "components/draw.hpp"
#include "files/error.hpp"
#include "objects.hpp"
#include "platform/ecs/join.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/fight_context.hpp"
#include "scenes/world.hpp"

namespace {

namespace gfx = platform::framework::graphics;
using combat::components::draw::Draw;
using combat::components::draw::Palette;
using combat::components::movement::Position;
using components::draw::RenderOrder;
using files::ImageType;
using files::SpriteImage;
using Px = std::array<std::uint8_t, 4>;

constexpr Px kBlack{0, 0, 0, 255};

// "t.cel", 32 x 32: image 0 is 20 x 2 of colour 1 with its leftmost column colour 2; image 1
// is 2 x 2 of colour 3.
objects::TextureAtlas tiny_atlas() {
    objects::TextureAtlas a;
    a.width = a.height = 32;
    a.texture_size = 32;
    a.pixels.assign(32 * 32, 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 20; ++x) a.pixels[y * 32 + x] = x == 0 ? 2 : 1;
        for (int x = 0; x < 2; ++x) a.pixels[(4 + y) * 32 + x] = 3;
    }
    a.rects = {{0, 0, 20, 2}, {0, 4, 2, 2}};
    a.image_widths = {20, 2};
    return a;
}

std::vector<piv::Rgba> palette(piv::Rgba one, piv::Rgba two, piv::Rgba three) {
    return {{0, 0, 0, 0}, one, two, three};
}

const std::vector<piv::Rgba> kDefault =
    palette({255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255});
const std::vector<piv::Rgba> kRedKnight =
    palette({200, 0, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255});
const std::vector<piv::Rgba> kGreenKnight =
    palette({0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255});

Px px(const piv::Rgba& c) { return {c[0], c[1], c[2], c[3]}; }

SpriteImage sprite(std::uint64_t image, std::int32_t x, std::int32_t y,
                   ImageType type = ImageType::NonSolid) {
    return {"t.cel", image, x, y, type};
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fight) << "no window";
        combat::components::register_components(world);
        auto put = fight.game->store.get<objects::TextureAtlas>(
            platform::store::ResourceKey("t.cel"), ctx(),
            [](platform::store::ResourceKey, platform::store::Store&, platform::framework::Context&)
                -> tl::expected<platform::store::Loaded<objects::TextureAtlas>, files::LoadError> {
                return platform::store::Loaded<objects::TextureAtlas>{tiny_atlas()};
            });
        ASSERT_TRUE(put);
        auto canvas = gfx::Canvas::create(ctx(), 320, 200);
        ASSERT_TRUE(canvas);
        background.emplace(std::move(*canvas));
        ASSERT_TRUE(gfx::clear(ctx(), gfx::Color::black()));
    }

    platform::framework::Context& ctx() { return *fight.ctx; }
    game::Game& game() { return *fight.game; }

    platform::ecs::Entity unit(std::uint64_t order, Position at, std::vector<SpriteImage> images,
                               std::int8_t direction = 1,
                               std::optional<Palette> colours = std::nullopt) {
        const auto e =
            world.create_with(RenderOrder{order}, at, Draw{std::move(images), "idle", direction});
        if (colours) {
            EXPECT_TRUE(world.storage<Palette>().insert(e, *colours));
        }
        return e;
    }

    void draw(bool with_background = true) {
        ASSERT_TRUE(scenes::world::draw_entities(
            world, kDefault, with_background ? &*background : nullptr, game(), ctx()));
    }

    // The window pixel at fight coordinates (x, y).
    Px screen(int x, int y) {
        auto p = gfx::read_pixels(ctx());
        EXPECT_TRUE(p);
        return p->at(static_cast<std::uint32_t>(2 * x), static_cast<std::uint32_t>(2 * y));
    }
    gfx::Pixels canvas_pixels() {
        gfx::set_canvas(ctx(), &*background);
        auto p = gfx::read_pixels(ctx());
        gfx::set_canvas(ctx(), nullptr);
        EXPECT_TRUE(p);
        return *p;
    }

    test_fight::FightContext fight;
    platform::ecs::World world;
    std::optional<gfx::Canvas> background;
};

TEST(ImagesWithoutBlood, KeepsTheOtherPartsInOrder) {
    const std::vector<SpriteImage> images{
        sprite(0, 1, 0, ImageType::Blood),      sprite(0, 2, 0, ImageType::Collidee),
        sprite(0, 3, 0, ImageType::BloodStain), sprite(0, 4, 0, ImageType::NonSolid),
        sprite(0, 5, 0, ImageType::Collider),
    };
    const auto kept = scenes::world::images_without_blood(images);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], &images[1]);
    EXPECT_EQ(kept[1], &images[3]);
    EXPECT_EQ(kept[2], &images[4]);
    EXPECT_TRUE(scenes::world::images_without_blood({}).empty());
}

TEST_F(Renderer, DrawsInRenderOrderThenByEntityIndex) {
    // Three units over the same pixels: the later in the order covers the earlier.
    unit(1, {10, 10}, {sprite(0, 0, 0)}, 1, Palette{"red_knight", kRedKnight});
    unit(0, {10, 10}, {sprite(0, 0, 0)}, 1, Palette{"green_knight", kGreenKnight});
    draw();
    EXPECT_EQ(screen(5 + 10, 10), px(kRedKnight[1]));

    // Equal ranks: ascending entity index, so the one made later is on top.
    ASSERT_TRUE(gfx::clear(ctx(), gfx::Color::black()));
    for (auto [e, order] : platform::ecs::join(world.entities(), world.storage<RenderOrder>()))
        order.value = 7;
    draw();
    EXPECT_EQ(screen(15, 10), px(kGreenKnight[1]));

    // Lacking any one of RenderOrder, Position and Draw: not drawn.
    ASSERT_TRUE(gfx::clear(ctx(), gfx::Color::black()));
    world.create_with(Position{50, 50}, Draw{{sprite(1, 0, 0)}, "idle", 1});
    world.create_with(RenderOrder{0}, Draw{{sprite(1, 0, 0)}, "idle", 1});
    world.create_with(RenderOrder{0}, Position{60, 60});
    draw();
    EXPECT_EQ(screen(50, 50), kBlack);
    EXPECT_EQ(screen(0, 0), kBlack);
}

TEST_F(Renderer, MirrorsAboutTheEntitysX) {
    // A 20-pixel sprite with offset 10 at x 100: facing right it covers 110..129, facing
    // left 70..89, its first column (colour 2) at the far end.
    unit(0, {100, 20}, {sprite(0, 10, 3)}, 1);
    unit(1, {100, 40}, {sprite(0, 10, 3)}, -1);
    draw();
    EXPECT_EQ(screen(109, 23), kBlack);
    EXPECT_EQ(screen(110, 23), px(kDefault[2]));
    EXPECT_EQ(screen(129, 24), px(kDefault[1]));
    EXPECT_EQ(screen(130, 23), kBlack);
    EXPECT_EQ(screen(69, 43), kBlack);
    EXPECT_EQ(screen(70, 43), px(kDefault[1]));
    EXPECT_EQ(screen(89, 44), px(kDefault[2]));
    EXPECT_EQ(screen(90, 43), kBlack);
}

TEST_F(Renderer, PalettesByKeyTheFirstImageUnderAKeyStays) {
    unit(0, {0, 0}, {sprite(1, 0, 0)}, 1, Palette{"red_knight", kRedKnight});
    unit(0, {10, 0}, {sprite(1, 0, 0)}, 1, Palette{"green_knight", kGreenKnight});
    unit(0, {20, 0}, {sprite(1, 0, 0)});  // a dagger: the default palette
    draw();
    EXPECT_EQ(screen(0, 0), px(kRedKnight[3]));
    EXPECT_EQ(screen(10, 0), px(kGreenKnight[3]));
    EXPECT_EQ(screen(20, 0), px(kDefault[3]));
    std::vector<std::string> keys;
    for (const auto& [k, v] : game().image_cache) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"t.cel", "t.cel-green_knight", "t.cel-red_knight"}));

    // Other colours under a key already made: the first image is drawn.
    const auto first = game().image_cache.at("t.cel-red_knight").texture();
    unit(0, {30, 0}, {sprite(1, 0, 0)}, 1, Palette{"red_knight", kGreenKnight});
    draw();
    EXPECT_EQ(screen(30, 0), px(kRedKnight[3]));
    EXPECT_EQ(game().image_cache.at("t.cel-red_knight").texture(), first);
    EXPECT_EQ(game().image_cache.size(), 3u);
}

// The cache counts the bytes of every image it holds (32 x 32 x 4 for "t.cel"), once a key;
// an image that would take the images of the screen past the budget stops the program before
// it is made, naming the sheet, the palette and the budget.
TEST_F(Renderer, TheImageCacheKeepsToItsBudget) {
    constexpr std::uint64_t kImage = 32 * 32 * 4;
    game().image_cache = game::ImageCache(3 * kImage);
    unit(0, {0, 0}, {sprite(1, 0, 0)}, 1, Palette{"red_knight", kRedKnight});
    unit(0, {10, 0}, {sprite(1, 0, 0), sprite(0, 0, 4)}, 1, Palette{"red_knight", kRedKnight});
    unit(0, {20, 0}, {sprite(1, 0, 0)});
    draw();
    EXPECT_EQ(game().image_cache.bytes(), 2 * kImage);

    unit(0, {30, 0}, {sprite(1, 0, 0)}, 1, Palette{"green_knight", kGreenKnight});
    draw();
    EXPECT_EQ(game().image_cache.bytes(), 3 * kImage);
    EXPECT_EQ(screen(30, 0), px(kGreenKnight[3]));
    unit(0, {40, 0}, {sprite(1, 0, 0)}, 1, Palette{"blue_knight", kGreenKnight});
    EXPECT_EXIT(draw(), testing::ExitedWithCode(101),
                "^the image of \"t.cel\" in palette \"blue_knight\" needs 4096 bytes, and the "
                "images made take 12288: more than the budget of 12288 bytes for all images\n$");
}

TEST_F(Renderer, BloodOffDrawsNoBloodAndStampsNoStain) {
    game().show_blood = false;
    unit(0, {10, 10},
         {sprite(1, 0, 0, ImageType::Blood), sprite(1, 4, 0, ImageType::Collidee),
          sprite(1, 8, 0, ImageType::BloodStain), sprite(1, 12, 0, ImageType::Collider)});
    draw();
    EXPECT_EQ(screen(10, 10), kBlack);
    EXPECT_EQ(screen(14, 10), px(kDefault[3]));
    EXPECT_EQ(screen(18, 10), kBlack);
    EXPECT_EQ(screen(22, 10), px(kDefault[3]));
    const gfx::Pixels canvas = canvas_pixels();
    for (std::size_t i = 3; i < canvas.rgba.size(); i += 4) ASSERT_EQ(canvas.rgba[i], 0) << i / 4;
}

TEST_F(Renderer, StainsStayInTheCanvasAndTheTransformStackIsRestored) {
    const std::size_t depth = gfx::transform_depth(ctx());
    const gfx::Matrix top = gfx::transform(ctx());
    unit(0, {40, 30}, {sprite(1, 0, 0, ImageType::Blood), sprite(1, -5, 2, ImageType::BloodStain)},
         -1);
    draw();
    // On the screen under the scale: the stain mirrored about x 40, at 43..44, 32..33.
    EXPECT_EQ(screen(44, 32), px(kDefault[3]));
    EXPECT_EQ(screen(39, 30), px(kDefault[3]));  // the blood, at 38..39
    // In the canvas, unscaled, at the same fight coordinates; the blood is not stamped.
    const gfx::Pixels canvas = canvas_pixels();
    EXPECT_EQ(canvas.at(43, 32), px(kDefault[3]));
    EXPECT_EQ(canvas.at(44, 33), px(kDefault[3]));
    EXPECT_EQ(canvas.at(45, 32), (Px{0, 0, 0, 0}));
    EXPECT_EQ(canvas.at(39, 30), (Px{0, 0, 0, 0}));
    EXPECT_EQ(gfx::transform_depth(ctx()), depth);
    EXPECT_EQ(gfx::transform(ctx()), top);

    // Without a canvas nothing is stamped; the stain stays where it was.
    world.storage<Draw>().at_index(0).images = {sprite(1, 0, 0, ImageType::BloodStain)};
    draw(false);
    EXPECT_EQ(canvas_pixels().at(43, 32), px(kDefault[3]));
    EXPECT_EQ(canvas_pixels().at(40, 30), (Px{0, 0, 0, 0}));
}

TEST_F(Renderer, AnImageIndexPastTheAtlasStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    unit(0, {0, 0}, {sprite(2, 0, 0)});
    EXPECT_EXIT(draw(), testing::ExitedWithCode(101), "index out of range");
}

}  // namespace
