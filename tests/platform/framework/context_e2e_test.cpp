// Building the real context under Xvfb, as the program's start-up does.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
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
