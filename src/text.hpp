#pragma once
// Text in the DOS bitmap fonts: a `Text` record laid out glyph by glyph from the font's
// texture atlas into one sprite batch.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "files/screen.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/any_error.hpp"
#include "platform/framework/error.hpp"
#include "platform/framework/graphics/sprite_batch.hpp"
#include "platform/framework/graphics/types.hpp"

namespace game {
struct Game;
}

namespace text {

// Glyph index by character code - 32, for the codes 32 to 127.
using GlyphTable = std::array<std::uint32_t, 96>;

// Font name -> glyph table: "bold.f" and "small.f", built once on first use.
const std::map<std::string, GlyphTable, std::less<>>& FONT_LOOKUP();

class TextError {
public:
    struct FontDoesNotExist {
        std::string font;
    };
    struct ImageDoesNotExist {
        std::uint64_t num;  // character code - 32, wrapping below 32
    };

    TextError(FontDoesNotExist e) : error_(std::move(e)) {}
    TextError(ImageDoesNotExist e) : error_(e) {}

    const auto& variant() const { return error_; }
    // "font x not in FONT_LOOKUP", "image 201 not in font"
    std::string message() const;
    // FontDoesNotExist { font: "x" }, ImageDoesNotExist { num: 201 }
    std::string debug_form() const;

private:
    std::variant<FontDoesNotExist, ImageDoesNotExist> error_;
};

// What as_sprite_batch returns on failure: a TextError or the framework's error.
using Error = platform::AnyError;

// The glyph draw parameters of `text` in the given font atlas: sources in fractions of the
// atlas image, destinations laid out left to right (or centred on the 320-pixel screen).
tl::expected<std::vector<platform::framework::graphics::DrawParam>, TextError> layout(
    const files::Text& text, const objects::TextureAtlas& atlas);

// The draw parameters of the text, with the font atlas from the "/files.yaml" index.
tl::expected<std::vector<platform::framework::graphics::DrawParam>, TextError> as_draw_params(
    const files::Text& text, platform::framework::Context& ctx, platform::store::Store& store);

// A batch over the font's image in `palette` (cached under font name + hash) with one entry
// per character; the font atlas comes from the "/dos_files.ron" index.
tl::expected<platform::framework::graphics::SpriteBatch, Error> as_sprite_batch(
    const files::Text& text, platform::framework::Context& ctx, game::Game& game,
    std::span<const piv::Rgba> palette, std::uint64_t palette_hash);

}  // namespace text
