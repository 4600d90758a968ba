/*
 * Draws every entity that has a render order, a position and a draw component, in ascending order,
 * and uses the entity's own palette when it has one. stable_sort keeps entities with equal order
 * in join order. Each sprite image comes from a colour image cached per sheet and palette name. It
 * is placed relative to the entity's position and mirrored by its direction. Blood-stain images
 * are also stamped onto the background canvas, and blood images are left out entirely when
 * show_blood is off.
 */
#include "scenes/world.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "combat/components/draw.hpp"
#include "combat/components/movement.hpp"
#include "components/draw.hpp"
#include "files/error.hpp"
#include "game.hpp"
#include "objects.hpp"
#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/atlas_image.hpp"

using platform::framework::Context;
using platform::framework::FrameworkError;

namespace scenes::world {

namespace graphics = platform::framework::graphics;
using combat::components::draw::Draw;
using combat::components::draw::Palette;
using combat::components::movement::Position;
using components::draw::RenderOrder;
using platform::fatal;
using platform::store::ResourceKey;

namespace {

// These point into the world's storages and are only used within one draw_entities call, while
// those storages are unchanged.
struct Drawn {
    std::uint64_t order;
    const Position* position;
    const Draw* draw;
    const Palette* palette;
};

// Pops the transform on top of the stack so the canvas is drawn unscaled. It draws onto the
// canvas, sets drawing back to the screen, and then pushes a screen-scale transform to take the
// popped one's place.
graphics::Result stamp(Context& ctx, const graphics::Canvas& background, const game::Game& game,
                       const graphics::Image& image, const graphics::DrawParam& param) {
    // The canvas is drawn under the identity, like the rest of it.
    graphics::pop_transform(ctx);
    if (auto applied = graphics::apply_transformations(ctx); !applied) return applied;
    graphics::set_canvas(ctx, &background);
    if (auto drawn = graphics::draw(ctx, image, param); !drawn) return drawn;
    graphics::set_canvas(ctx, nullptr);
    graphics::push_transform(
        ctx,
        graphics::DrawParam().with_scale(game.screen_scale[0], game.screen_scale[1]).to_matrix());
    return graphics::apply_transformations(ctx);
}

}  // namespace

// The pointers refer into `images` and live only as long as its storage.
std::vector<const files::SpriteImage*> images_without_blood(
    std::span<const files::SpriteImage> images) {
    std::vector<const files::SpriteImage*> out;
    out.reserve(images.size());
    for (const files::SpriteImage& image : images) {
        switch (image.image_type) {
            case files::ImageType::NonSolid:
            case files::ImageType::Collidee:
            case files::ImageType::Collider:
                out.push_back(&image);
                break;
            case files::ImageType::Blood:
            case files::ImageType::BloodStain:
                break;
        }
    }
    return out;
}

tl::expected<void, FrameworkError> draw_entities(platform::ecs::World& world,
                                                 std::span<const piv::Rgba> default_palette,
                                                 const graphics::Canvas* background,
                                                 game::Game& game, Context& ctx) {
    using platform::ecs::join;
    using platform::ecs::maybe;
    const auto& orders = world.storage<RenderOrder>();
    const auto& positions = world.storage<Position>();
    const auto& draws = world.storage<Draw>();
    const auto& palettes = world.storage<Palette>();

    std::vector<Drawn> drawn;
    for (auto [entity, order, position, draw, palette] :
         join(world.entities(), orders, positions, draws, maybe(palettes))) {
        // `palette` is null for an entity with no Palette component.
        drawn.push_back({order.value, &position, &draw, palette});
    }
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.order < b.order; });

    std::string key;
    std::vector<const files::SpriteImage*> list;
    for (const Drawn& d : drawn) {
        list.clear();
        if (game.show_blood) {
            for (const files::SpriteImage& image : d.draw->images) list.push_back(&image);
        } else {
            list = images_without_blood(d.draw->images);
        }
        const auto direction = static_cast<float>(d.draw->direction);
        for (const files::SpriteImage* image : list) {
            auto atlas = game.store.get<objects::TextureAtlas>(
                ResourceKey(image->sheet), ctx, &objects::TextureAtlas::load_from_files_yaml);
            if (!atlas) fatal("error loading texture atlas when drawing", atlas.error());

            // The default palette is keyed by the bare sheet name, and a named palette by the
            // sheet name, a dash and the palette name.
            key.assign(image->sheet);
            std::span<const piv::Rgba> colours = default_palette;
            std::string_view palette_name = "default";
            if (d.palette != nullptr) {
                key += '-';
                key += d.palette->name;
                colours = d.palette->colours;
                palette_name = d.palette->name;
            }
            const auto cached = game.image_cache.image(
                key, {atlas_image::image_bytes(**atlas), image->sheet, palette_name},
                [&] { return atlas_image::image(ctx, **atlas, colours); });
            // A cache failure is fatal here, while a failed draw is returned.
            if (!cached) fatal("the program could not go on", cached.error());

            const graphics::DrawParam param =
                graphics::DrawParam()
                    .with_src(atlas_image::source_rect(**atlas, image->image))
                    .with_dest(static_cast<float>(std::int64_t{image->x} * d.draw->direction +
                                                  d.position->x),
                               static_cast<float>(std::int64_t{image->y} + d.position->y))
                    .with_scale(direction, 1.0f);
            if (auto shown = graphics::draw(ctx, **cached, param); !shown) return shown;
            // A stain is drawn on screen first and then stamped onto the background canvas with
            // the same parameters, and only when a canvas is given.
            if (background != nullptr && image->image_type == files::ImageType::BloodStain) {
                if (auto stamped = stamp(ctx, *background, game, **cached, param); !stamped)
                    return stamped;
            }
        }
    }
    return {};
}

}  // namespace scenes::world
