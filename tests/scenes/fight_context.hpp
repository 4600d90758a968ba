#pragma once
// A windowed context over the sample resource folder (with an optional folder of files that
// shadow it), set up as the program sets itself up: nearest-neighbour images and the global
// scale pushed; and the Game of the run. And a copy of the sample folder that a test may
// change.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game.hpp"
#include "platform/framework/context.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/window.hpp"
#include "support/temp_dir.hpp"

namespace test_fight {

inline std::filesystem::path sample_folder() {
    return std::filesystem::path(HM_BINARY_DIR) / "resources";
}

// The text of a file of the sample folder.
inline std::string sample_text(const std::string& relative) {
    std::ifstream in(sample_folder() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with its first `from` replaced by `to`; empty when `from` is not there.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) return {};
    return text.replace(at, from.size(), to);
}

// A copy of the sample folder that a test may change.
class Folder {
public:
    Folder() {
        std::filesystem::copy(sample_folder(), dir_.path(),
                              std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::string text(const std::string& rel) const {
        std::ifstream in(dir_.path() / rel);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& rel, const std::string& text) const { dir_.write(rel, text); }
    void write(const std::string& rel, const std::vector<std::uint8_t>& bytes) const {
        dir_.write(rel, bytes);
    }
    void remove(const std::string& rel) const { std::filesystem::remove(dir_.path() / rel); }
    // Replaces the first `from` in the file; the test fails if it is not there.
    void edit(const std::string& rel, const std::string& from, const std::string& to) const {
        const std::string changed = replaced(text(rel), from, to);
        ASSERT_FALSE(changed.empty()) << rel << " has no " << from;
        write(rel, changed);
    }

private:
    test_support::TempDir dir_;
};

struct FightContext {
    std::unique_ptr<platform::framework::Context> ctx;
    std::optional<game::Game> game;

    // Fails the calling test (no context, the reason on standard error) when the window
    // cannot be opened.
    // `folder` comes before the sample folder, or stands alone.
    explicit FightContext(const std::optional<std::filesystem::path>& folder = std::nullopt,
                          bool alone = false) {
        namespace fw = platform::framework;
        namespace gfx = platform::framework::graphics;
        fw::Filesystem fs;
        if (folder) fs.add_root(*folder);
        if (!alone) fs.add_root(sample_folder());
        auto window = fw::Window::open(fw::Conf{});
        if (!window) {
            std::cerr << "no window: " << window.error().debug_form() << '\n';
            return;
        }
        auto context = fw::Context::windowed(std::move(fs), std::move(*window));
        if (!context) {
            std::cerr << "no context: " << context.error().debug_form() << '\n';
            return;
        }
        ctx = std::move(*context);
        gfx::set_default_filter(*ctx, gfx::FilterMode::Nearest);
        game.emplace(game::Game::create());
        gfx::push_transform(
            *ctx,
            gfx::DrawParam().with_scale(game->screen_scale[0], game->screen_scale[1]).to_matrix());
        static_cast<void>(gfx::apply_transformations(*ctx));
    }
    explicit operator bool() const { return ctx != nullptr; }
};

}  // namespace test_fight
