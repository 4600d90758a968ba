#pragma once
// Menu screens: a `Screen` record with its background picture, texts in the bitmap fonts and
// sprite images, and the palette those texts and images are coloured with.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "files/error.hpp"
#include "files/screen.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/graphics/image.hpp"
#include "scene.hpp"

namespace scenes::menu {

namespace graphics = platform::framework::graphics;

// Why a menu could not be made: its screen record could not be had (LoadError::ScreenRon), or
// the background image could not be made.
class MenuError {
public:
    MenuError(files::LoadError e) : error_(std::move(e)) {}
    MenuError(FrameworkError e) : error_(std::move(e)) {}
    const auto& variant() const { return error_; }
    std::string message() const {
        return std::visit([](const auto& e) { return e.message(); }, error_);
    }
    std::string debug_form() const {
        return std::visit([](const auto& e) { return e.debug_form(); }, error_);
    }

private:
    std::variant<files::LoadError, FrameworkError> error_;
};

// SipHash-1-3 with both keys 0 over the number of colours (u64, little-endian) and then each
// colour's red, green, blue and alpha bytes.
std::uint64_t palette_hash(std::span<const piv::Rgba> palette);

class Menu {
public:
    // Loads the screen record at `path` and prepares its background and palette.
    static tl::expected<Menu, MenuError> create(Context& ctx, platform::store::Store& store,
                                                std::string_view path);

    // Background, then texts, then images; no clear.
    tl::expected<void, FrameworkError> draw(game::Game& game, Context& ctx) const;

    const files::Screen& screen() const { return screen_; }
    const std::optional<graphics::Image>& background() const { return background_; }
    const std::vector<piv::Rgba>& palette() const { return palette_; }
    std::uint64_t palette_hash() const { return palette_hash_; }

    // The palette of a screen with a background picture: the picture's colours, a 16-colour
    // palette padded with 16 transparent blacks to 32.
    static std::vector<piv::Rgba> background_palette(const piv::Piv& picture);

private:
    files::Screen screen_;
    std::optional<graphics::Image> background_;
    std::vector<piv::Rgba> palette_;
    std::uint64_t palette_hash_ = 0;
};

// The source rectangle of image `index` of an atlas, in fractions of the atlas image; an
// index past the atlas's images stops the program.
graphics::Rect atlas_source(const objects::TextureAtlas& atlas, std::uint64_t index);

}  // namespace scenes::menu
