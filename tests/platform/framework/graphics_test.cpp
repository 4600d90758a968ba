// Drawing-layer pieces that need no display.
#include "platform/framework/graphics/graphics.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/framework/context.hpp"
#include "platform/framework/graphics/pacer.hpp"

namespace fw = platform::framework;
namespace gfx = platform::framework::graphics;

TEST(DrawParam, MatrixScalesAboutTheDestination) {
    EXPECT_EQ(gfx::DrawParam{}.to_matrix(), gfx::Matrix::identity());
    // Scaling happens about the destination, so (3, 1) becomes (10 + 3 × -1, 20 + 1 × 2) = (7,
    // 22).
    const gfx::Matrix m = gfx::DrawParam{}.with_dest(10, 20).with_scale(-1, 2).to_matrix();
    EXPECT_EQ(m.apply({0, 0}), (gfx::Point2{10, 20}));
    EXPECT_EQ(m.apply({3, 1}), (gfx::Point2{7, 22}));
    const gfx::Matrix global = gfx::DrawParam{}.with_scale(2, 2).to_matrix();
    // global * m applies m first and then the global scale: (7, 22) doubled is (14, 44).
    EXPECT_EQ((global * m).apply({3, 1}), (gfx::Point2{14, 44}));
}

TEST(Rect, DebugFormShowsFractions) {
    EXPECT_EQ((gfx::Rect{0, 0, 800, 600}).debug_form(),
              "Rect { x: 0.0, y: 0.0, w: 800.0, h: 600.0 }");
}

TEST(Mesh, OutlinesLieInsideTheRectangleAndThinOnesFill) {
    const gfx::Color c = gfx::Color::white();
    const auto ring = gfx::Mesh::rectangle(gfx::DrawMode::stroke(1), {2, 3, 5, 4}, c);
    ASSERT_TRUE(ring);
    std::vector<gfx::Rect> rects;
    for (const auto& p : ring->pieces()) rects.push_back(p.rect);
    // A line of width 1 on {2, 3, 5, 4} gives full-width bands at y 3 and 3 + 4 - 1 = 6. Between
    // them are side bands at x 2 and 6, starting at y 4 with height 4 - 2 = 2, so the outline
    // stays inside the rectangle and no corner is drawn twice.
    EXPECT_EQ(rects,
              (std::vector<gfx::Rect>{{2, 3, 5, 1}, {2, 6, 5, 1}, {2, 4, 1, 2}, {6, 4, 1, 2}}));

    // With a line of width 1, a 1×1 and a 2×9 rectangle have no inside left, and each comes out as
    // one piece equal to the rectangle.
    for (const gfx::Rect r : {gfx::Rect{4, 5, 1, 1}, gfx::Rect{4, 5, 2, 9}}) {
        SCOPED_TRACE(::testing::PrintToString(r));
        const auto dot = gfx::Mesh::rectangle(gfx::DrawMode::stroke(1), r, c);
        EXPECT_EQ(dot->pieces().size(), 1u);
        if (dot->pieces().size() != 1u) continue;
        EXPECT_EQ(dot->pieces()[0].rect, r);
    }
    // A negative width or height is normalised: {5, 5, -2, -3} spans x 3 to 5 and y 2 to 5, giving
    // {3, 2, 2, 3}.
    const auto flipped = gfx::Mesh::rectangle(gfx::DrawMode::filled(), {5, 5, -2, -3}, c);
    EXPECT_EQ(flipped->pieces()[0].rect, (gfx::Rect{3, 2, 2, 3}));
}

TEST(Mesh, RefusesNonFiniteRectanglesAndBadLineWidths) {
    const gfx::Color c = gfx::Color::white();
    EXPECT_FALSE(gfx::Mesh::rectangle(gfx::DrawMode::filled(), {0, 0, INFINITY, 1}, c));
    EXPECT_FALSE(gfx::Mesh::rectangle(gfx::DrawMode::filled(), {NAN, 0, 1, 1}, c));
    // A line width of 0, NaN or -1 is refused.
    EXPECT_FALSE(gfx::Mesh::rectangle(gfx::DrawMode::stroke(0), {0, 0, 4, 4}, c));
    EXPECT_FALSE(gfx::Mesh::rectangle(gfx::DrawMode::stroke(NAN), {0, 0, 4, 4}, c));
    gfx::MeshBuilder b;
    b.rectangle(gfx::DrawMode::filled(), {0, 0, 1, 1}, c)
        .rectangle(gfx::DrawMode::stroke(-1), {0, 0, 4, 4}, c)
        .rectangle(gfx::DrawMode::filled(), {0, 0, 1, 1}, c);
    // One bad rectangle fails the whole build, even when valid ones come before and after it.
    EXPECT_FALSE(b.build());
}

TEST(FramePacer, SleepsToTheNextSlotAndResyncsAfterALongStall) {
    gfx::FramePacer pacer(0.01);
    struct Step {
        double now;
        double sleep;
    };
    // The period is 0.01 s. At 100.035 slot 100.03 was missed by less than a period, so the next
    // slot stays 100.04 and 100.036 waits 0.004. At 100.200 the pacer is many periods behind, so
    // it shows the frame at once and sets the next slot to 100.21, and 100.201 waits 0.009.
    const Step steps[] = {
        {100.000, 0.0},    // first frame: shown at once, next slot 100.01
        {100.002, 0.008},  // early: wait for the slot
        {100.020, 0.0},    // on time for slot 100.02
        {100.035, 0.0},    // late by less than a period: rhythm kept (slot 100.03)
        {100.036, 0.004},  // next slot 100.04
        {100.200, 0.0},    // stalled: new rhythm from here
        {100.201, 0.009},
    };
    for (const Step& s : steps) EXPECT_NEAR(pacer.delay(s.now), s.sleep, 1e-9) << s.now;
}

// A context built without a window refuses every drawing call with an error. screen_coordinates
// returns an empty Rect instead.
TEST(Graphics, AHeadlessContextRefusesToDraw) {
    auto ctx = fw::Context::headless(fw::Filesystem());
    const std::uint8_t px[4] = {1, 2, 3, 4};
    const auto image = gfx::Image::from_rgba8(*ctx, 1, 1, px);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().kind(), fw::FrameworkError::Kind::Render);
    EXPECT_FALSE(gfx::clear(*ctx, gfx::Color::black()));
    EXPECT_FALSE(gfx::present(*ctx));
    EXPECT_FALSE(gfx::apply_transformations(*ctx));
    EXPECT_FALSE(gfx::renderer_info(*ctx));
    EXPECT_EQ(gfx::screen_coordinates(*ctx), gfx::Rect{});
}
