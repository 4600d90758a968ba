// Building the real context under Xvfb, as the program's start-up does.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/window.hpp"
#include "support/temp_dir.hpp"

namespace fw = platform::framework;
namespace gfx = platform::framework::graphics;

TEST(ContextBuilder, DefaultWindowIs800By600AndDescribesItsRenderer) {
    auto built = fw::ContextBuilder("harrowmerefen", "quilbet").build();
    ASSERT_TRUE(built) << built.error().message();
    auto& [ctx, events] = *built;
    EXPECT_EQ(gfx::screen_coordinates(*ctx).debug_form(),
              "Rect { x: 0.0, y: 0.0, w: 800.0, h: 600.0 }");
    const auto info = gfx::renderer_info(*ctx);
    ASSERT_TRUE(info) << info.error().message();
    EXPECT_NE(info->find("OpenGL 3.2 core requested"), std::string::npos) << *info;
    EXPECT_NE(info->find("vendor: "), std::string::npos) << *info;
    EXPECT_NE(info->find("shading language: "), std::string::npos) << *info;
    EXPECT_TRUE(ctx->window()->on_screen());
    EXPECT_TRUE(ctx->is_running());
    ctx->quit();
    EXPECT_FALSE(ctx->is_running());

    // A frame: clear and present (paced where the swap interval cannot be set).
    ASSERT_TRUE(gfx::clear(*ctx, gfx::Color::black()));
    ASSERT_TRUE(gfx::present(*ctx));
}

TEST(ContextBuilder, ConfTomlInAResourcePathSetsTheWindow) {
    test_support::TempDir dir;
    dir.write("conf.toml", "[window]\nwidth = 640\nheight = 480\ntitle = \"Test\"\n");
    auto built =
        fw::ContextBuilder("harrowmerefen", "quilbet").add_resource_path(dir.path()).build();
    ASSERT_TRUE(built) << built.error().message();
    EXPECT_EQ(gfx::screen_coordinates(*built->context), (gfx::Rect{0, 0, 640, 480}));
    const auto p = gfx::read_pixels(*built->context);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 640u);
    EXPECT_EQ(p->height, 480u);
}

TEST(ContextBuilder, MalformedConfTomlFailsTheBuild) {
    test_support::TempDir dir;
    dir.write("conf.toml", "[window]\nvsync = \"yes\"\n");
    auto built =
        fw::ContextBuilder("harrowmerefen", "quilbet").add_resource_path(dir.path()).build();
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().kind(), fw::FrameworkError::Kind::Config);
    EXPECT_NE(built.error().text().find("/conf.toml: window.vsync:"), std::string::npos)
        << built.error().text();
}

// The context that `builder` builds with SDL's off-screen driver asked for by name.
auto build_off_screen(const fw::ContextBuilder& builder) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    const std::string before = saved != nullptr ? saved : "";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto built = builder.build();
    if (before.empty()) {
        ::unsetenv("SDL_VIDEODRIVER");
    } else {
        ::setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    }
    return built;
}

TEST(ContextBuilder, AnOffScreenDriverAskedForByNameDrawsUnseenAndPacesItsFrames) {
    auto built = build_off_screen(fw::ContextBuilder("harrowmerefen", "quilbet"));
    ASSERT_TRUE(built) << built.error().message();
    auto& ctx = *built->context;
    // The driver takes the swap interval, but there is no display to wait for.
    EXPECT_FALSE(ctx.window()->on_screen());
    EXPECT_TRUE(ctx.window()->needs_pacing());
    ASSERT_TRUE(gfx::clear(ctx, gfx::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(gfx::present(ctx));
    ASSERT_TRUE(gfx::clear(ctx, gfx::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    const auto p = gfx::read_pixels(ctx);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rgba.at(0), 0);
    EXPECT_EQ(p->rgba.at(1), 255);
}

// Off screen there is nothing to see and no display to wait for: with vertical sync turned off
// in "/conf.toml", present still paces the frames to about 60 a second, where unpaced they
// would come by the hundreds or thousands.
TEST(ContextBuilder, OffScreenWithoutVerticalSyncPresentShowsAboutSixtyFramesASecond) {
    test_support::TempDir dir;
    dir.write("conf.toml", "[window]\nvsync = false\n");
    auto built = build_off_screen(
        fw::ContextBuilder("harrowmerefen", "quilbet").add_resource_path(dir.path()));
    ASSERT_TRUE(built) << built.error().message();
    auto& ctx = *built->context;
    ASSERT_FALSE(ctx.window()->on_screen());
    const auto frame = [&] {
        ASSERT_TRUE(gfx::clear(ctx, gfx::Color::black()));
        ASSERT_TRUE(gfx::present(ctx));
    };
    for (int i = 0; i < 5; ++i) frame();  // the driver's first frames
    using Clock = std::chrono::steady_clock;
    const auto from = Clock::now();
    int frames = 0;
    for (; Clock::now() - from < std::chrono::seconds(2); ++frames) frame();
    const double per_second = frames / std::chrono::duration<double>(Clock::now() - from).count();
    std::printf("off screen without vertical sync: %.1f frames a second\n", per_second);
    // Paced, no more than one frame in each 60th of a second; a loaded machine that misses
    // slots shows fewer, yet the frames keep coming.
    EXPECT_LT(per_second, 66.0);
    EXPECT_GT(per_second, 20.0);
}

TEST(EventSource, ReportsCloseRequestsFromTheWindowAndFromSignals) {
    auto built = fw::ContextBuilder("harrowmerefen", "quilbet").build();
    ASSERT_TRUE(built) << built.error().message();
    auto& events = built->events;
    while (events.poll()) {
    }  // whatever the window system reported on opening

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::raise(SIGTERM);
    std::vector<fw::Event::Type> got;
    while (auto e = events.poll()) got.push_back(e->type);
    EXPECT_EQ(got, (std::vector{fw::Event::Type::CloseRequested, fw::Event::Type::CloseRequested}));
}

TEST(EventSource, AKeyTypedIntoTheWindowGivesPressCharacterRelease) {
    // Other tests open windows on the same display: this one is found by its own title.
    const std::string title = "key-test-" + std::to_string(::getpid());
    test_support::TempDir dir;
    dir.write("conf.toml", "[window]\ntitle = \"" + title + "\"\n");
    auto built =
        fw::ContextBuilder("harrowmerefen", "quilbet").add_resource_path(dir.path()).build();
    ASSERT_TRUE(built) << built.error().message();
    auto& [ctx, events] = *built;
    ASSERT_TRUE(gfx::present(*ctx));
    // xdotool gives up when a window of another test goes away while it searches: retry.
    const std::string type =
        "xdotool search --sync --name '^" + title + "$' windowfocus --sync key a >/dev/null 2>&1";
    std::vector<fw::Event> got;
    for (int attempt = 0; attempt < 10 && got.empty(); ++attempt) {
        if (std::system(type.c_str()) != 0) continue;
        for (int frame = 0; frame < 60 && got.size() < 3; ++frame) {
            while (auto e = events.poll()) {
                if (e->type != fw::Event::Type::Other) got.push_back(*e);
            }
            ASSERT_TRUE(gfx::present(*ctx));
        }
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, fw::Event::Type::KeyDown);
    EXPECT_EQ(got[0].key, SDLK_a);
    EXPECT_FALSE(got[0].repeat);
    EXPECT_EQ(got[1].type, fw::Event::Type::TextInput);
    EXPECT_EQ(got[1].character, U'a');
    EXPECT_EQ(got[2].type, fw::Event::Type::KeyUp);
    EXPECT_EQ(got[2].key, SDLK_a);
}
