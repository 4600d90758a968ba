// Drawing straight into the window, as the program does from its first frame on.
#include <gtest/gtest.h>

#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/graphics/mesh.hpp"
#include "platform/framework/window.hpp"

namespace gfx = platform::framework::graphics;

TEST(WindowDraw, FirstDrawsLandInTheWindowUnderTheGlobalScale) {
    // build() yields a context whose window is already the draw target, with no canvas set.
    auto built = platform::framework::ContextBuilder("harrowmerefen", "quilbet").build();
    ASSERT_TRUE(built) << built.error().message();
    auto& ctx = *built->context;
    ASSERT_TRUE(gfx::clear(ctx, gfx::Color{0, 0, 0, 1}));
    gfx::push_transform(ctx, gfx::DrawParam().with_scale(2, 2).to_matrix());
    // The pushed scale of 2 has no effect until it is applied.
    ASSERT_TRUE(gfx::apply_transformations(ctx));
    auto mesh = gfx::Mesh::rectangle(gfx::DrawMode::filled(), gfx::Rect{10, 20, 5, 5},
                                     gfx::Color{0, 1, 0, 1});
    ASSERT_TRUE(mesh);
    // The 5 x 5 rectangle at (10, 20) doubles to cover x 20 to 29 and y 40 to 49.
    ASSERT_TRUE(gfx::draw(ctx, *mesh, gfx::DrawParam()));
    auto px = gfx::read_pixels(ctx);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->at(20, 40), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(px->at(29, 49), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    // One pixel past the bottom-right corner, and on the next line one before the top-left, stay
    // black.
    EXPECT_EQ(px->at(30, 50), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(px->at(19, 39), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST(WindowDraw, AWindowLargerThanTheDisplayIsCutToTheDisplay) {
    platform::framework::Conf conf;
    conf.width = 16384;
    conf.height = 16384;
    testing::internal::CaptureStderr();
    // A size far past any display still opens. The size is cut down, and the open reports this on
    // standard error.
    auto window = platform::framework::Window::open(conf);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(window) << window.error().message();
    const auto& used = (*window)->conf();
    EXPECT_LT(used.width, 16384u);
    EXPECT_LT(used.height, 16384u);
    // The drawable area is never larger than the size that was actually used.
    EXPECT_LE((*window)->drawable_width(), static_cast<int>(used.width));
    EXPECT_LE((*window)->drawable_height(), static_cast<int>(used.height));
    EXPECT_NE(err.find("16384 x 16384 is larger than the display"), std::string::npos) << err;
}
