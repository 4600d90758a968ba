/*
 * Builds the glyph tables of the DOS bitmap fonts and turns a `files::Text` record into one draw
 * parameter per character, then into a sprite batch. `layout` maps each decoded character through
 * the font's table to a glyph, reads that glyph's width from the atlas to get its advance, and
 * then places the glyphs left to right from a start that may be centred. `as_draw_params` checks
 * the font name against the table map, then fetches the atlas from the store with the "files.yaml"
 * loader and calls `layout`. `as_sprite_batch` fetches the atlas with the DOS loader, gets the
 * palette-coloured font image from the game's image cache, and adds `as_draw_params`' entries to a
 * batch over it.
 */
#include "text.hpp"

#include "files/error.hpp"
#include "game.hpp"
#include "platform/checked.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"
#include "platform/utf8.hpp"
#include "scenes/atlas_image.hpp"

namespace graphics = platform::framework::graphics;
using platform::framework::Context;

namespace text {

namespace debug = platform::debug;

// The lambda runs once, on the first call, as a function-local static. `set` writes at code - 32,
// so it only takes codes 32 to 127: 'A' (65) lands at index 33.
const std::map<std::string, GlyphTable, std::less<>>& FONT_LOOKUP() {
    static const std::map<std::string, GlyphTable, std::less<>> lookup = [] {
        GlyphTable t;
        t.fill(69);  // the space, and every character without a glyph of its own
        auto set = [&](char32_t code, std::uint32_t glyph) { t[code - 32] = glyph; };
        // Capitals get glyphs 0 to 25 and small letters 26 to 51, so 'c' (99) goes to index 67 and
        // gets glyph 28.
        for (std::uint32_t i = 0; i < 26; ++i) {
            set(U'A' + i, i);
            set(U'a' + i, 26 + i);
        }
        // The digits follow the letters: '7' gets glyph 59.
        for (std::uint32_t i = 0; i < 10; ++i) set(U'0' + i, 52 + i);
        set(U'!', 62);
        set(U'.', 64);
        set(U',', 65);
        set(U'#', 66);
        set(U'$', 67);
        set(U'%', 68);
        set(U'\'', 70);
        set(U'/', 71);
        set(U'\\', 71);
        set(127, 48);  // the glyph of w
        // Both names get copies of one table, so the two fonts differ only in their atlases.
        return std::map<std::string, GlyphTable, std::less<>>{{"bold.f", t}, {"small.f", t}};
    }();
    return lookup;
}

// The variant has only these two alternatives, so whatever is not FontDoesNotExist is
// ImageDoesNotExist, and std::get cannot fail here.
std::string TextError::message() const {
    if (const auto* f = std::get_if<FontDoesNotExist>(&error_))
        return "font " + f->font + " not in FONT_LOOKUP";
    return "image " + std::to_string(std::get<ImageDoesNotExist>(error_).num) + " not in font";
}

std::string TextError::debug_form() const {
    if (const auto* f = std::get_if<FontDoesNotExist>(&error_)) {
        return debug::Struct("FontDoesNotExist").field("font", f->font).str();
    }
    return debug::Struct("ImageDoesNotExist")
        .field("num", std::get<ImageDoesNotExist>(error_).num)
        .str();
}

// Two passes are needed because a centred start depends on the total width. The first pass
// collects each glyph and its advance. The second pass places the glyphs from that start.
tl::expected<std::vector<graphics::DrawParam>, TextError> layout(
    const files::Text& text, const objects::TextureAtlas& atlas) {
    const auto& lookup = FONT_LOOKUP();
    const auto font = lookup.find(text.font);
    if (font == lookup.end())
        return tl::unexpected(TextError(TextError::FontDoesNotExist{text.font}));
    const GlyphTable& table = font->second;

    struct Placed {
        std::uint32_t glyph;
        std::uint32_t advance;
    };
    // Nothing is placed until every character is known to be in the table, so an error returns no
    // partial layout.
    std::vector<Placed> placed;
    std::uint32_t total = 0;
    for (const char32_t c : platform::utf8::decode(text.string)) {
        const std::uint64_t n = static_cast<std::uint64_t>(c) - 32;  // wraps below 32
        // A code below 32 or above 127 is rejected with its wrapped index. 'é' (233) gives 201,
        // and a newline (10) gives 2^64 - 22; both are past the 96 entries.
        if (n >= table.size()) return tl::unexpected(TextError(TextError::ImageDoesNotExist{n}));
        const std::uint32_t glyph = table[n];
        // The glyph's pixel width comes from the atlas entry with the same index. The words name
        // that table in the checked lookup.
        const auto width = static_cast<std::uint32_t>(platform::checked::at(
            atlas.image_widths, glyph,
            platform::checked::Words::counted("font's glyph widths", "entries")));
        // A bordered glyph narrower than its border advances by nothing rather than wrapping.
        const std::uint32_t advance = text.bordered ? (width > 3 ? width - 3 : 0) : width;
        placed.push_back({glyph, advance});
        // The total is the sum of the advances, so bordered text centres on its narrowed widths.
        // For example, three glyphs 10 wide give 3 x 7 = 21.
        total += advance;
    }

    // A centred text wider than the screen starts left of it, overlapping both edges evenly.
    float x = text.centered ? static_cast<float>(320 - static_cast<std::int64_t>(total)) * 0.5f
                            : static_cast<float>(text.x);
    // Every glyph shares one y, so a text is a single line. Worked centring: a total of 100 gives
    // x = (320 - 100) / 2 = 110, and a total of 400 gives -40.
    const float y = static_cast<float>(text.y);
    // These are the words used if a glyph's rectangle lookup in `source_rect` goes past the
    // atlas's rectangles.
    constexpr auto kRects = platform::checked::Words::counted("font's glyph rectangles", "entries");
    std::vector<graphics::DrawParam> params;
    params.reserve(placed.size());
    // Each glyph is drawn at the running x before its advance is added, so the first glyph sits
    // exactly at the start.
    for (const Placed& p : placed) {
        params.push_back(graphics::DrawParam()
                             .with_src(scenes::atlas_image::source_rect(atlas, p.glyph, kRects))
                             .with_dest(x, y));
        x += static_cast<float>(p.advance);
    }
    return params;
}

}  // namespace text

namespace text {

// The name is checked before the store is asked, so an unknown font returns FontDoesNotExist and
// loads nothing.
tl::expected<std::vector<graphics::DrawParam>, TextError> as_draw_params(
    const files::Text& text, Context& ctx, platform::store::Store& store) {
    if (!FONT_LOOKUP().contains(text.font)) {
        return tl::unexpected(TextError(TextError::FontDoesNotExist{text.font}));
    }
    auto atlas = store.get<objects::TextureAtlas>(platform::store::ResourceKey(text.font), ctx,
                                                  &objects::TextureAtlas::load_from_files_yaml);
    // A failed atlas load stops the program rather than coming back as a TextError.
    if (!atlas) platform::fatal("erro loading texture atlas in Text.as_draw_params", atlas.error());
    return layout(text, **atlas);
}

// The atlas is loaded here under the font name and turned into a palette image. The glyph
// placements come from `as_draw_params` on the same key.
tl::expected<graphics::SpriteBatch, Error> as_sprite_batch(const files::Text& text, Context& ctx,
                                                           game::Game& game,
                                                           std::span<const piv::Rgba> palette,
                                                           std::uint64_t palette_hash) {
    // This atlas loads through the DOS file index, while `as_draw_params` names the files.yaml
    // loader for the same key.
    auto atlas = game.store.get<objects::TextureAtlas>(platform::store::ResourceKey(text.font), ctx,
                                                       &objects::TextureAtlas::load_from_dos_files);
    if (!atlas)
        platform::fatal("error with textureatlas " + text.font + " in as_sprite_batch",
                        atlas.error());

    // The cache key is the font name followed by the decimal hash: "bold.f" with hash 42 gives
    // "bold.f42". Two palettes with the same hash therefore share one image.
    const std::string hash = std::to_string(palette_hash);
    const auto cached = game.image_cache.image(
        text.font + hash, {scenes::atlas_image::image_bytes(**atlas), text.font, hash},
        [&] { return scenes::atlas_image::image(ctx, **atlas, palette); });
    // A failure while making the image comes back wrapped in the AnyError, not as a stop.
    if (!cached) return tl::unexpected(Error(cached.error()));

    graphics::SpriteBatch batch(**cached);
    auto params = as_draw_params(text, ctx, game.store);
    // A TextError from the layout is wrapped into the same AnyError, so callers see one error
    // type.
    if (!params) return tl::unexpected(Error(params.error()));
    for (const auto& p : *params) batch.add(p);
    return batch;
}

}  // namespace text
