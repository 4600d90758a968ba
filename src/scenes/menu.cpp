/*
 * Builds a menu screen from its record and draws it. create copies the Screen from the store and
 * chooses the palette: the background picture's colours when there is a picture (which is also
 * turned into a 320x200 image), otherwise the "default" entry of palettes.yaml. It hashes that
 * palette once, so draws can key their cached text and images by the hash. draw then lays the
 * background, the texts and the images on top of one another.
 */
#include "scenes/menu.hpp"

#include "files/palettes.hpp"
#include "game.hpp"
#include "objects.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/siphash.hpp"
#include "scenes/atlas_image.hpp"
#include "text.hpp"

namespace graphics = platform::framework::graphics;
using platform::framework::Context;
using platform::framework::FrameworkError;

namespace scenes::menu {

using platform::fatal;
using platform::store::ResourceKey;

std::uint64_t palette_hash(std::span<const piv::Rgba> palette) {
    platform::siphash::Hasher h(0, 0, platform::siphash::kSip13);
    // Writing the count first folds the palette's length into the hash, not just its colour bytes.
    h.write_u64_le(palette.size());
    for (const piv::Rgba& c : palette) h.write(std::span<const std::uint8_t>(c.data(), c.size()));
    return h.finish();
}

std::vector<piv::Rgba> Menu::background_palette(const piv::Piv& picture) {
    std::vector<piv::Rgba> palette = picture.palette;
    // Only a palette of exactly 16 colours is padded; e.g. 16 becomes 32, and any other size is
    // kept as it is.
    if (palette.size() == 16) palette.resize(32, piv::Rgba{0, 0, 0, 0});
    return palette;
}

tl::expected<Menu, MenuError> Menu::create(Context& ctx, platform::store::Store& store,
                                           std::string_view path) {
    auto screen = store.get<files::Screen>(ResourceKey(std::string(path)), ctx);
    // A missing screen record is returned to the caller, but a missing picture or palette below
    // stops the run.
    if (!screen)
        return tl::unexpected(
            MenuError(files::LoadError(files::LoadError::ScreenRon{screen.error()})));

    Menu menu;
    menu.screen_ = **screen;
    if (const auto& name = menu.screen_.background) {
        auto picture = store.get<piv::Piv>(ResourceKey(*name), ctx);
        if (!picture) fatal("unable to load piv image " + *name, picture.error());
        menu.palette_ = background_palette(**picture);
        // The image is always made as 320 by 200 from the picture's RGBA bytes.
        auto image = graphics::Image::from_rgba8(ctx, 320, 200, (*picture)->to_rgba8());
        if (!image) return tl::unexpected(MenuError(image.error()));
        menu.background_ = std::move(*image);
    } else {
        auto palettes = store.get<files::PaletteMap>(ResourceKey("/palettes.yaml"), ctx);
        if (!palettes) fatal("error loading palette.yaml", palettes.error());
        const auto entry = (*palettes)->find("default");
        if (entry == (*palettes)->end()) fatal("failed to fetch default palette");
        menu.palette_ = piv::palette_to_rgba(entry->second);
    }
    // The qualification is needed because inside Menu the unqualified name would find the member
    // palette_hash().
    menu.palette_hash_ = scenes::menu::palette_hash(menu.palette_);
    return menu;
}

tl::expected<void, FrameworkError> Menu::draw(game::Game& game, Context& ctx) const {
    if (background_) {
        if (auto drawn = graphics::draw(ctx, *background_, graphics::DrawParam()); !drawn)
            return drawn;
    }
    for (const files::Text& t : screen_.text) {
        auto batch = text::as_sprite_batch(t, ctx, game, palette_, palette_hash_);
        // A failure to build a text's sprite batch is fatal, while a failure to draw it is
        // returned.
        if (!batch) fatal("error drawing text to screen", batch.error());
        if (auto drawn = graphics::draw(ctx, *batch, graphics::DrawParam()); !drawn) return drawn;
    }
    for (const files::MenuImage& image : screen_.images) {
        auto atlas = game.store.get<objects::TextureAtlas>(
            ResourceKey(image.sheet), ctx, &objects::TextureAtlas::load_from_files_yaml);
        if (!atlas) fatal("error loading texture atlas", atlas.error());
        // The cache key is the sheet name followed by the decimal palette hash, so one sheet under
        // two palettes gets two entries.
        const std::string hash = std::to_string(palette_hash_);
        const auto cached = game.image_cache.image(
            image.sheet + hash, {atlas_image::image_bytes(**atlas), image.sheet, hash},
            [&] { return atlas_image::image(ctx, **atlas, palette_); });
        if (!cached) return tl::unexpected(cached.error());
        const graphics::DrawParam param =
            graphics::DrawParam()
                .with_src(atlas_image::source_rect(**atlas, image.image))
                .with_dest(static_cast<float>(image.x), static_cast<float>(image.y));
        if (auto drawn = graphics::draw(ctx, **cached, param); !drawn) return drawn;
    }
    return {};
}

}  // namespace scenes::menu
