// Entry point: start-up, then the frame loop until the window is closed.

#include "scenes/main.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "combat/schedule.hpp"
#include "controls.hpp"
#include "event_loop.hpp"
#include "game.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/out_of_memory.hpp"
#include "platform/utf8.hpp"
#include "scene.hpp"
#include "scenes/main_menu.hpp"

namespace {

namespace graphics = platform::framework::graphics;
using platform::fatal;

constexpr const char* kFailure = "the program could not go on";
constexpr const char* kSourceDirVariable = "HARROWMEREFEN_SOURCE_DIR";

void print_line(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main() {
    // The character type of the environment's locale, for the display library alone: with it,
    // SDL's X11 driver converts the UTF-8 window title for the window manager (without it the
    // title's WM_NAME is garbled and _NET_WM_NAME is missing). Nothing of ours classifies or
    // converts characters through the C library, and the other categories stay "C": numbers,
    // messages and file contents read and print as before.
    std::setlocale(LC_CTYPE, "");
    platform::out_of_memory::install();
    // The phase the program is in, for the out-of-memory line; it outlives everything below,
    // so that what is torn down after the loop is reported as shut-down.
    std::optional<platform::out_of_memory::Activity> phase;
    phase.emplace("during start-up");

    // The worker pool's size, read once for the run: a bad HARROWMEREFEN_WORKERS stops here,
    // before the window opens.
    static_cast<void>(combat::default_workers());

    platform::framework::ContextBuilder builder("harrowmerefen", "quilbet");
    if (const char* source_dir = std::getenv(kSourceDirVariable);
        source_dir != nullptr && platform::utf8::is_valid(source_dir)) {
        const std::filesystem::path resources = std::filesystem::path(source_dir) / "resources";
        builder.add_resource_path(resources);
        print_line("Adding 'resources' path " + platform::debug::quote(resources.string()));
    }

    auto built = builder.build();
    if (!built) fatal(kFailure, built.error());
    auto& ctx = *built->context;

    print_line(graphics::screen_coordinates(ctx).debug_form());
    const auto info = graphics::renderer_info(ctx);
    print_line(info ? platform::debug::tuple("Ok", *info)
                    : platform::debug::wrap("Err", info.error().debug_form()));

    graphics::set_default_filter(ctx, graphics::FilterMode::Nearest);

    game::Game game = game::Game::create();

    const graphics::DrawParam global =
        graphics::DrawParam().with_scale(game.screen_scale[0], game.screen_scale[1]);
    graphics::push_transform(ctx, global.to_matrix());
    if (auto applied = graphics::apply_transformations(ctx); !applied) {
        fatal("failed to apply transform in main", applied.error());
    }

    scenes::SceneStack stack(std::move(game));

    // Kept in the store for the run: every later request for them gets these.
    if (auto fo2 = stack.world().store.get<piv::Piv>(platform::store::ResourceKey("fo2"), ctx);
        !fo2) {
        fatal("error loading wa1", fo2.error());
    }
    if (auto sheet = stack.world().store.get<objects::TextureAtlas>(
            platform::store::ResourceKey("troggsp2.cel"), ctx,
            &objects::TextureAtlas::load_from_dos_files);
        !sheet) {
        fatal("error loading wa1", sheet.error());
    }

    stack.push(std::make_unique<scenes::main::MainScene>());
    auto menu = scenes::main_menu::MainMenu::create(ctx, stack.world().store);
    if (!menu) fatal(kFailure, menu.error());
    stack.push(std::make_unique<scenes::main_menu::MainMenu>(std::move(*menu)));

    event_loop::MainState state(controls::create_key_bindings(), std::move(stack));
    if (auto ran = event_loop::event_loop_run(ctx, built->events, state); !ran)
        fatal(kFailure, ran.error());
    phase.reset();
    phase.emplace("during shut-down");
    return 0;
}
