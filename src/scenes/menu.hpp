#pragma once
// Menu screens: a `Screen` record with its background picture, texts in the bitmap fonts and
// sprite images, and the palette those texts and images are coloured with.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "files/error.hpp"
#include "files/screen.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/any_error.hpp"
#include "platform/framework/graphics/image.hpp"
#include "scene.hpp"

namespace scenes::menu {

// Why a menu could not be made: its screen record could not be had (LoadError::ScreenRon), or
// the background image could not be made (the framework's error).
using MenuError = platform::AnyError;

// SipHash-1-3 with both keys 0 over the number of colours (u64, little-endian) and then each
// colour's red, green, blue and alpha bytes.
std::uint64_t palette_hash(std::span<const piv::Rgba> palette);

class Menu {
public:
    // Loads the screen record at `path` and prepares its background and palette.
    static tl::expected<Menu, MenuError> create(platform::framework::Context& ctx,
                                                platform::store::Store& store,
                                                std::string_view path);

    // Background, then texts, then images; no clear.
    tl::expected<void, platform::framework::FrameworkError> draw(
        game::Game& game, platform::framework::Context& ctx) const;

    const files::Screen& screen() const { return screen_; }
    const std::optional<platform::framework::graphics::Image>& background() const {
        return background_;
    }
    const std::vector<piv::Rgba>& palette() const { return palette_; }
    std::uint64_t palette_hash() const { return palette_hash_; }

    // The palette of a screen with a background picture: the picture's colours, a 16-colour
    // palette padded with 16 transparent blacks to 32.
    static std::vector<piv::Rgba> background_palette(const piv::Piv& picture);

private:
    files::Screen screen_;
    std::optional<platform::framework::graphics::Image> background_;
    std::vector<piv::Rgba> palette_;
    std::uint64_t palette_hash_ = 0;
};

}  // namespace scenes::menu
