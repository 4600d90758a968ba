// The draw of one main-menu frame under a real window (needs a display; present excluded): the
// sample data's menu, whose cursor sheet has a side of 32, and the same menu with the cursor's
// sheet at sides of 1024 and 4096, where what a frame does with the whole sheet shows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "game.hpp"
#include "platform/framework/context_builder.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/main_menu.hpp"

namespace {

namespace fs = std::filesystem;
namespace graphics = platform::framework::graphics;

// The sample resources, with the cursor's sheet at `side` (32 is the sample's own).
fs::path resources_with_cursor_side(int side) {
    const fs::path sample = fs::path(HM_BINARY_DIR) / "resources";
    if (side == 32) return sample;
    const fs::path copy = fs::temp_directory_path() / ("hm-menu-bench-" + std::to_string(side));
    fs::remove_all(copy);
    fs::copy(sample, copy, fs::copy_options::recursive);
    std::ifstream in(copy / "dos_files.ron");
    std::stringstream text;
    text << in.rdbuf();
    std::string ron = text.str();
    const std::string from = "file: \"sel.cel\", texture_size: 32";
    const auto at = ron.find(from);
    if (at == std::string::npos) return {};
    ron.replace(at, from.size(), "file: \"sel.cel\", texture_size: " + std::to_string(side));
    std::ofstream(copy / "dos_files.ron", std::ios::trunc) << ron;
    return copy;
}

void BM_MainMenuDraw(benchmark::State& bench) {
    if (std::getenv("DISPLAY") == nullptr) {
        bench.SkipWithError("no display");
        return;
    }
    const fs::path resources = resources_with_cursor_side(static_cast<int>(bench.range(0)));
    if (resources.empty()) {
        bench.SkipWithError("the sample's dos_files.ron has no sel.cel of side 32");
        return;
    }
    auto built = platform::framework::ContextBuilder("harrowmerefen", "quilbet")
                     .add_resource_path(resources)
                     .build();
    if (!built) {
        bench.SkipWithError(built.error().message().c_str());
        return;
    }
    auto& ctx = *built->context;
    graphics::set_default_filter(ctx, graphics::FilterMode::Nearest);
    std::optional<game::Game> game(game::Game::create());
    graphics::push_transform(ctx, graphics::DrawParam().with_scale(2.0f, 2.0f).to_matrix());
    static_cast<void>(graphics::apply_transformations(ctx));
    auto menu = scenes::main_menu::MainMenu::create(ctx, game->store);
    if (!menu) {
        bench.SkipWithError("the main menu cannot be made");
        return;
    }
    // The first frame loads the sheets and makes the images that a menu keeps.
    if (!menu->draw(*game, ctx)) {
        bench.SkipWithError("the main menu cannot be drawn");
        return;
    }
    for (auto _ : bench) {
        auto drawn = menu->draw(*game, ctx);
        benchmark::DoNotOptimize(drawn);
        benchmark::ClobberMemory();
    }
    if (resources != fs::path(HM_BINARY_DIR) / "resources") fs::remove_all(resources);
}
BENCHMARK(BM_MainMenuDraw)->Arg(32)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
