// Drawing under a real OpenGL context (Xvfb): pixels are read back from canvases and the
// window and compared with what each operation must give.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/framework/context.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/window.hpp"

namespace fw = platform::framework;
namespace gfx = platform::framework::graphics;

namespace {

using Px = std::array<std::uint8_t, 4>;
// Expected wherever nothing was drawn: the tests rely on a new canvas reading back as all zeros.
constexpr Px kNone{0, 0, 0, 0};
constexpr Px kRed{255, 0, 0, 255};
constexpr Px kGreen{0, 255, 0, 255};
constexpr Px kBlue{0, 0, 255, 255};
constexpr Px kWhite{255, 255, 255, 255};

// SetUp opens a new window and context for each test, so no transform, clip, filter or canvas
// carries over between tests.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        auto window = fw::Window::open(fw::Conf{});
        // A failed ASSERT ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(window) << window.error().message();
        auto context = fw::Context::windowed(fw::Filesystem(), std::move(*window));
        ASSERT_TRUE(context) << context.error().message();
        ctx = std::move(*context);
        // Nearest sampling keeps the colours of scaled images exact.
        // DefaultFilterAppliesToImagesMadeLater checks that images made before a later switch keep
        // this mode.
        gfx::set_default_filter(*ctx, gfx::FilterMode::Nearest);
    }

    // Rows top first.
    gfx::Image image(std::uint16_t w, std::uint16_t h, const std::vector<Px>& pixels) {
        // Flattens the pixels into RGBA bytes, four for each pixel. from_rgba8 refuses a byte
        // count other than w * h * 4; the last test passes 12 bytes for a 2 x 2 image.
        std::vector<std::uint8_t> bytes;
        for (const Px& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
        auto made = gfx::Image::from_rgba8(*ctx, w, h, bytes);
        EXPECT_TRUE(made) << made.error().message();
        return *made;
    }

    // A fresh 16 x 16 canvas as the target.
    gfx::Canvas& target() {
        // Each call replaces the fixture's canvas and makes the new one the target, so pixels()
        // reads it until set_canvas(*ctx, nullptr).
        auto made = gfx::Canvas::create(*ctx, 16, 16);
        EXPECT_TRUE(made) << made.error().message();
        canvas.emplace(std::move(*made));
        gfx::set_canvas(*ctx, &*canvas);
        return *canvas;
    }

    gfx::Pixels pixels() {
        // Reads whatever is the current target: the 16 x 16 canvas after target(), or the 800 x
        // 600 window after set_canvas(nullptr).
        auto p = gfx::read_pixels(*ctx);
        EXPECT_TRUE(p) << p.error().message();
        return *p;
    }

    // ASSERT inside a helper returns only from the helper; the calling test is marked failed but
    // keeps running.
    void ok(const gfx::Result& r) { ASSERT_TRUE(r) << r.error().message(); }

    // Reset in the last test to end the context, then rebuilt by calling SetUp again.
    std::unique_ptr<fw::Context> ctx;
    std::optional<gfx::Canvas> canvas;
};

}  // namespace

TEST_F(Render, SourceRectangleCutsFractionsOfTheImage) {
    target();
    // 4 x 2: the right half is green over blue.
    const gfx::Image img = image(4, 2, {kRed, kRed, kGreen, kGreen, kRed, kRed, kBlue, kBlue});
    // The source rectangle is a fraction of the image. Starting at 0.5 with width 0.5 of a 4-wide
    // image picks columns 2 and 3, so a 2 x 2 patch lands at (3, 5) to (4, 6).
    ok(gfx::draw(*ctx, img, gfx::DrawParam{}.with_src({0.5f, 0.0f, 0.5f, 1.0f}).with_dest(3, 5)));
    const auto p = pixels();
    EXPECT_EQ(p.at(3, 5), kGreen);
    EXPECT_EQ(p.at(4, 5), kGreen);
    EXPECT_EQ(p.at(3, 6), kBlue);
    EXPECT_EQ(p.at(4, 6), kBlue);
    // One pixel past each edge of the patch stays empty, which shows the draw was not stretched.
    EXPECT_EQ(p.at(5, 5), kNone);
    EXPECT_EQ(p.at(2, 5), kNone);
    EXPECT_EQ(p.at(3, 7), kNone);
}

TEST_F(Render, NegativeXScaleMirrorsAboutTheDestination) {
    target();
    const gfx::Image img = image(3, 1, {kRed, kGreen, kBlue});
    // With x scale -1 the image extends leftward from dest. The three texels land at x 9, 8 and 7,
    // with red next to the dest column 10, and column 10 itself stays empty.
    ok(gfx::draw(*ctx, img, gfx::DrawParam{}.with_dest(10, 4).with_scale(-1, 1)));
    // The same image unmirrored on another row, to compare: red at 10 and blue at 12.
    ok(gfx::draw(*ctx, img, gfx::DrawParam{}.with_dest(10, 6)));
    const auto p = pixels();
    EXPECT_EQ(p.at(6, 4), kNone);
    EXPECT_EQ(p.at(7, 4), kBlue);
    EXPECT_EQ(p.at(8, 4), kGreen);
    EXPECT_EQ(p.at(9, 4), kRed);
    EXPECT_EQ(p.at(10, 4), kNone);
    EXPECT_EQ(p.at(10, 6), kRed);
    EXPECT_EQ(p.at(12, 6), kBlue);
}

TEST_F(Render, CanvasDrawnBackShowsUprightOnCanvasAndWindow) {
    // An inner canvas is drawn into first and then drawn as an image, so its pixels must come back
    // upright on both another canvas and the window.
    auto made = gfx::Canvas::create(*ctx, 4, 4);
    ASSERT_TRUE(made);
    gfx::Canvas inner = std::move(*made);
    gfx::set_canvas(*ctx, &inner);
    ok(gfx::draw(*ctx, image(1, 2, {kRed, kBlue}), gfx::DrawParam{}.with_dest(1, 0)));

    target();
    ok(gfx::draw(*ctx, inner, gfx::DrawParam{}.with_dest(5, 5)));
    auto p = pixels();
    // The red texel was drawn at the top of the inner canvas and still reads at the top (y 5
    // rather than y 8), so drawing a canvas does not flip it vertically.
    EXPECT_EQ(p.at(6, 5), kRed);
    EXPECT_EQ(p.at(6, 6), kBlue);
    EXPECT_EQ(p.at(6, 7), kNone);

    // A null canvas makes the window the target again.
    gfx::set_canvas(*ctx, nullptr);
    ok(gfx::clear(*ctx, gfx::Color::black()));
    ok(gfx::draw(*ctx, inner, gfx::DrawParam{}.with_dest(0, 0)));
    p = pixels();
    ASSERT_EQ(p.width, 800u);
    ASSERT_EQ(p.height, 600u);
    EXPECT_EQ(p.at(1, 0), kRed);
    EXPECT_EQ(p.at(1, 1), kBlue);
    EXPECT_EQ(p.at(1, 2), (Px{0, 0, 0, 255}));
    // The bottom row is still black, so the window read-back is not flipped either.
    EXPECT_EQ(p.at(1, 599), (Px{0, 0, 0, 255}));
}

TEST_F(Render, ACanvasCannotBeDrawnIntoItself) {
    gfx::Canvas& c = target();
    // c is the current target, so drawing it would read and write the same surface; draw returns a
    // Render error instead.
    const auto r = gfx::draw(*ctx, c, gfx::DrawParam{});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), fw::FrameworkError::Kind::Render);
}

TEST_F(Render, TopOfTheTransformStackPlacesDrawingOnceApplied) {
    target();
    const gfx::Image dot = image(1, 1, {kRed});
    const gfx::Image green = image(1, 1, {kGreen});
    const gfx::Matrix scale2 = gfx::DrawParam{}.with_scale(2, 2).to_matrix();

    gfx::push_transform(*ctx, scale2);
    // Pushing alone does not change drawing. This draw still uses the identity, so it covers only
    // (0, 0), and (1, 0) stays empty.
    ok(gfx::draw(*ctx, green, gfx::DrawParam{}.with_dest(0, 0)));  // not applied yet
    ok(gfx::apply_transformations(*ctx));
    // After apply, the scale of 2 maps dest (3, 4) to (6, 8), and the 1 x 1 image grows to 2 x 2,
    // covering (6, 8) to (7, 9).
    ok(gfx::draw(*ctx, dot, gfx::DrawParam{}.with_dest(3, 4)));
    // set_transform replaces the top entry rather than pushing one, and again it needs
    // apply_transformations before it takes effect.
    gfx::set_transform(*ctx, gfx::Matrix::identity());
    ok(gfx::apply_transformations(*ctx));
    ok(gfx::draw(*ctx, green, gfx::DrawParam{}.with_dest(1, 1)));
    // The stack holds the base entry plus the one push.
    EXPECT_EQ(gfx::transform_depth(*ctx), 2u);
    gfx::pop_transform(*ctx);
    gfx::pop_transform(*ctx);  // the last entry stays, as the identity
    EXPECT_EQ(gfx::transform_depth(*ctx), 1u);
    EXPECT_EQ(gfx::transform(*ctx), gfx::Matrix::identity());

    const auto p = pixels();
    EXPECT_EQ(p.at(0, 0), kGreen);
    EXPECT_EQ(p.at(1, 0), kNone);
    for (const auto& [x, y] : {std::pair{6, 8}, {7, 8}, {6, 9}, {7, 9}})
        EXPECT_EQ(p.at(x, y), kRed);
    EXPECT_EQ(p.at(5, 8), kNone);
    EXPECT_EQ(p.at(8, 9), kNone);
    EXPECT_EQ(p.at(6, 10), kNone);
    EXPECT_EQ(p.at(1, 1), kGreen);
    EXPECT_EQ(p.at(2, 2), kNone);
}

TEST_F(Render, StrokedRectangleOfWidthOneCoversTheBorderPixels) {
    target();
    // Rect {2, 3, 5, 4} covers x 2 to 6 and y 3 to 6. A stroke of width 1 must cover exactly the
    // outermost pixels inside it.
    const auto ring =
        gfx::Mesh::rectangle(gfx::DrawMode::stroke(1), {2, 3, 5, 4}, gfx::Color::white());
    const auto dot =
        gfx::Mesh::rectangle(gfx::DrawMode::stroke(1), {12, 12, 1, 1}, gfx::Color::white());
    ASSERT_TRUE(ring && dot);
    ok(gfx::draw(*ctx, *ring, gfx::DrawParam{}));
    ok(gfx::draw(*ctx, *dot, gfx::DrawParam{}));
    const auto p = pixels();
    for (std::uint32_t y = 0; y < 16; ++y) {
        // Columns stop at 10 so that the 1 x 1 ring at (12, 12) is checked on its own below.
        for (std::uint32_t x = 0; x < 11; ++x) {
            const bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 6;
            const bool border = inside && (x == 2 || x == 6 || y == 3 || y == 6);
            EXPECT_EQ(p.at(x, y), border ? kWhite : kNone) << x << "," << y;
        }
    }
    EXPECT_EQ(p.at(12, 12), kWhite);
    EXPECT_EQ(p.at(13, 12), kNone);
    EXPECT_EQ(p.at(12, 13), kNone);
}

TEST_F(Render, DefaultFilterAppliesToImagesMadeLater) {
    target();
    const gfx::Image nearest = image(2, 1, {kRed, kBlue});
    // The default filter is read when an image is made, so changing it afterwards leaves nearest
    // as it was.
    gfx::set_default_filter(*ctx, gfx::FilterMode::Linear);
    const gfx::Image linear = image(2, 1, {kRed, kBlue});
    EXPECT_EQ(nearest.filter(), gfx::FilterMode::Nearest);
    EXPECT_EQ(linear.filter(), gfx::FilterMode::Linear);

    ok(gfx::draw(*ctx, nearest, gfx::DrawParam{}.with_dest(0, 0).with_scale(2, 2)));
    ok(gfx::draw(*ctx, linear, gfx::DrawParam{}.with_dest(0, 4).with_scale(2, 2)));
    const auto p = pixels();
    EXPECT_EQ(p.at(0, 0), kRed);
    EXPECT_EQ(p.at(1, 0), kRed);
    // Scaled by 2 with nearest, each texel becomes a 2 x 2 block: red at x 0 and 1, blue at x 2
    // and 3.
    EXPECT_EQ(p.at(2, 0), kBlue);
    EXPECT_EQ(p.at(3, 1), kBlue);
    // Sampled between the two texels: a mix.
    const Px mixed = p.at(1, 4);
    EXPECT_GT(mixed[0], 0);
    EXPECT_GT(mixed[2], 0);
}

TEST_F(Render, TranslucentColoursBlendAndAlphaZeroDrawsNothing) {
    target();
    ok(gfx::clear(*ctx, gfx::Color::black()));
    // A black rectangle at half opacity over white gives grey; a tinted white one over black
    // gives half its colour.
    const auto white =
        gfx::Mesh::rectangle(gfx::DrawMode::filled(), {0, 0, 4, 4}, gfx::Color::white());
    const auto fade = gfx::Mesh::rectangle(gfx::DrawMode::filled(), {0, 0, 2, 2}, {0, 0, 0, 0.5f});
    ASSERT_TRUE(white && fade);
    ok(gfx::draw(*ctx, *white, gfx::DrawParam{}));
    // Half-opacity black over white on x 0 to 1 gives about 128 grey. (3, 3) lies outside the 2 x
    // 2 fade and stays white.
    ok(gfx::draw(*ctx, *fade, gfx::DrawParam{}));
    // The tint multiplies white to (255, 128, 0). At alpha 0.5 over black that gives about (128,
    // 64, 0).
    ok(gfx::draw(*ctx, *white,
                 gfx::DrawParam{}.with_dest(8, 8).with_color({1.0f, 0.5f, 0.0f, 0.5f})));
    // Colour 0 of a palette: alpha 0 with any colour draws nothing.
    const gfx::Image hole = image(2, 1, {Px{255, 255, 255, 0}, kGreen});
    ok(gfx::draw(*ctx, hole, gfx::DrawParam{}.with_dest(0, 14)));

    const auto p = pixels();
    const auto near = [](Px got, Px want) {
        for (std::size_t i = 0; i < 4; ++i) {
            // A tolerance of one step per channel allows for rounding, for example 0.5 × 255 =
            // 127.5.
            if (std::abs(int(got[i]) - int(want[i])) > 1) return false;
        }
        return true;
    };
    EXPECT_PRED2(near, p.at(1, 1), (Px{128, 128, 128, 255}));
    EXPECT_EQ(p.at(3, 3), kWhite);
    EXPECT_PRED2(near, p.at(9, 9), (Px{128, 64, 0, 255}));
    // The alpha-0 white texel leaves the black beneath it, while its neighbour draws opaque green.
    EXPECT_EQ(p.at(0, 14), (Px{0, 0, 0, 255}));
    EXPECT_EQ(p.at(1, 14), kGreen);
}

TEST_F(Render, DrawsOfOneImageShareADrawCall) {
    target();
    const gfx::Image a = image(1, 1, {kRed});
    const gfx::Image b = image(1, 1, {kBlue});
    gfx::SpriteBatch batch(a);
    for (int i = 0; i < 16; ++i) batch.add(gfx::DrawParam{}.with_dest(float(i), 0));

    const auto calls = [&] {
        (void)pixels();  // sends what is queued
        return gfx::draw_call_count(*ctx);
    };
    const std::uint64_t start = calls();
    ok(gfx::draw(*ctx, batch, gfx::DrawParam{}.with_dest(0, 2)));
    ok(gfx::draw(*ctx, a, gfx::DrawParam{}.with_dest(0, 0)));
    ok(gfx::draw(*ctx, a, gfx::DrawParam{}.with_dest(1, 0)));
    // The batch and the two plain draws all use image a, so they merge into one call.
    EXPECT_EQ(calls() - start, 1u);
    ok(gfx::draw(*ctx, a, gfx::DrawParam{}.with_dest(2, 0)));
    ok(gfx::draw(*ctx, b, gfx::DrawParam{}.with_dest(3, 0)));
    ok(gfx::draw(*ctx, a, gfx::DrawParam{}.with_dest(4, 0)));
    // After that flush, a, b, a makes three more calls, because b breaks the run of a; the total
    // since start is 4.
    EXPECT_EQ(calls() - start, 4u);

    auto p = pixels();
    EXPECT_EQ(p.at(15, 2), kRed);
    EXPECT_EQ(p.at(3, 0), kBlue);
    EXPECT_EQ(p.at(4, 0), kRed);

    // A batch past what one call can take is split, and its last sprite still lands.
    gfx::SpriteBatch big(a);
    // The sprites repeat over x 0 to 7 on row 8. The one extra sprite at (9, 9) is last, so its
    // pixel shows the final chunk of the split batch was drawn.
    for (int i = 0; i < 10000; ++i) big.add(gfx::DrawParam{}.with_dest(float(i % 8), 8));
    big.add(gfx::DrawParam{}.with_dest(9, 9));
    const std::uint64_t before = calls();
    ok(gfx::draw(*ctx, big, gfx::DrawParam{}));
    // 10001 sprites are more than one call takes but fit in two.
    EXPECT_EQ(calls() - before, 2u);
    p = pixels();
    EXPECT_EQ(p.at(9, 9), kRed);
}

// The clip cuts what is drawn on the window to its rectangle, draws queued before a change
// included; clearing and drawing into a canvas ignore it.
TEST_F(Render, TheClipKeepsWindowDrawsInsideItsRectangle) {
    const auto fill = [&](gfx::Rect r, gfx::Color c) {
        auto mesh = gfx::Mesh::rectangle(gfx::DrawMode::filled(), r, c);
        ASSERT_TRUE(mesh);
        ok(gfx::draw(*ctx, *mesh, gfx::DrawParam{}));
    };
    // This clip covers x 10 to 39 and y 20 to 59.
    const gfx::Rect clip{10, 20, 30, 40};
    ok(gfx::clear(*ctx, gfx::Color::from_rgba8(255, 0, 0, 255)));
    gfx::set_clip(*ctx, clip);
    EXPECT_EQ(gfx::clip(*ctx), clip);
    // The clip is set, yet the black clear reaches (0, 0) and (799, 599), so clearing covers the
    // whole window.
    ok(gfx::clear(*ctx, gfx::Color::black()));
    fill({0, 0, 800, 600}, gfx::Color::white());
    // The clip stays set while the canvas is the target, yet the fill covers all 16 x 16 pixels.
    target();  // a canvas: drawn whole
    fill({0, 0, 16, 16}, gfx::Color::white());
    const auto on_canvas = pixels();
    EXPECT_EQ(on_canvas.at(0, 0), kWhite);
    EXPECT_EQ(on_canvas.at(15, 15), kWhite);
    gfx::set_canvas(*ctx, nullptr);
    fill({0, 0, 800, 600}, gfx::Color::white());
    gfx::set_clip(*ctx, std::nullopt);
    EXPECT_EQ(gfx::clip(*ctx), std::nullopt);
    // Drawn after the clip is removed, so this blue square lands well outside the old rectangle.
    fill({700, 500, 10, 10}, gfx::Color::from_rgba8(0, 0, 255, 255));

    const auto p = pixels();
    const Px black{0, 0, 0, 255};
    EXPECT_EQ(p.at(10, 20), kWhite);
    EXPECT_EQ(p.at(39, 59), kWhite);
    // One pixel past each clip edge, and both window corners, stay black.
    for (const auto& [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {9, 20}, {40, 20}, {10, 19}, {10, 60}, {0, 0}, {799, 599}})
        EXPECT_EQ(p.at(x, y), black) << x << ", " << y;
    EXPECT_EQ(p.at(705, 505), kBlue);
}

TEST_F(Render, BadImagesImagesOfAnEndedContextAndASecondWindowAreRefused) {
    const std::vector<std::uint8_t> three(12, 255);
    // 12 bytes for a 2 x 2 image that needs 16.
    EXPECT_FALSE(gfx::Image::from_rgba8(*ctx, 2, 2, three));
    EXPECT_FALSE(gfx::Image::from_rgba8(*ctx, 0, 0, std::vector<std::uint8_t>{}));
    EXPECT_FALSE(gfx::Canvas::create(*ctx, 0, 10));
    // Canvases with a zero side, or of 65535 x 65535, are refused rather than made.
    EXPECT_FALSE(gfx::Canvas::create(*ctx, 65535, 65535));
    // The fixture's window is still open, so a second one is refused with a Window error.
    const auto second = fw::Window::open(fw::Conf{});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind(), fw::FrameworkError::Kind::Window);

    const gfx::Image old = image(1, 1, {kRed});
    ctx.reset();
    // A new context is built, and the image made under the ended one can no longer be drawn.
    SetUp();
    EXPECT_FALSE(gfx::draw(*ctx, old, gfx::DrawParam{}));
}
