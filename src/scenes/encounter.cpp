/*
 * Builds a fight scene, then runs and draws it. create loads each unit kind's animations, every
 * atlas those animations name, the damage tables, the background, the boundary and the collision
 * boxes. It moves them into the world in one go, places the knights, checks all the data and only
 * then stores the canvas, palette and dispatcher. update runs a logic step on every second call:
 * input to the controllers, dispatch, then an end count that pushes a fade once the fight has been
 * over long enough. draw clears the frame to black, clips to the picture and draws the background,
 * the entities and a hit-box overlay.
 */
#include "scenes/encounter.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat/components/collision.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/spawn.hpp"
#include "combat/damage.hpp"
#include "combat/data_check.hpp"
#include "combat/fight_world.hpp"
#include "combat/schedule.hpp"
#include "combat/systems/boundary.hpp"
#include "combat/systems/health.hpp"
#include "files/animation.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/damage.hpp"
#include "files/error.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "game.hpp"
#include "objects.hpp"
#include "platform/debug_form.hpp"
#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/graphics/mesh.hpp"
#include "scenes/encounter_background.hpp"
#include "scenes/encounter_knights.hpp"
#include "scenes/encounter_textures.hpp"
#include "scenes/fade.hpp"
#include "scenes/world.hpp"
#include "sprite_data.hpp"

using platform::framework::Context;
using platform::framework::FrameworkError;

namespace scenes::encounter {

namespace graphics = platform::framework::graphics;
using platform::fatal;
using platform::store::ResourceKey;

namespace {

// While it lives, what is drawn on the window lands only on the fight's picture; then the
// clip is what it was.
class PictureClip {
public:
    // The old clip is saved before the new one is set. The new clip is the picture scaled by
    // screen_scale: a 320 x 200 picture at scale 2 x 2 gives a 640 x 400 clip.
    PictureClip(const game::Game& game, Context& ctx) : ctx_(ctx), before_(graphics::clip(ctx)) {
        constexpr auto kW = static_cast<float>(piv::kWidth);
        constexpr auto kH = static_cast<float>(piv::kHeight);
        graphics::set_clip(
            ctx, graphics::Rect{0.0f, 0.0f, kW * game.screen_scale[0], kH * game.screen_scale[1]});
    }
    // Puts back exactly what was saved, which may be no clip at all.
    ~PictureClip() { graphics::set_clip(ctx_, before_); }
    // With no copies there is one destructor per clip set, so the clip is restored once.
    PictureClip(const PictureClip&) = delete;
    PictureClip& operator=(const PictureClip&) = delete;

private:
    Context& ctx_;
    std::optional<graphics::Rect> before_;
};

}  // namespace

const std::vector<std::string>& practice_unit_kinds() {
    // Built on the first call; the returned reference stays valid for the program's life.
    static const std::vector<std::string> kinds{"knight", "dagger"};
    return kinds;
}

tl::expected<std::unique_ptr<EncounterScene>, files::LoadError> EncounterScene::create(
    Context& ctx, game::Game& game, std::span<const std::string> unit_kinds,
    std::string_view background, std::string_view terrain) {
    auto scene = std::make_unique<EncounterScene>();
    platform::ecs::World& world = scene->world_;
    // Gathered here and moved into the world at prepare_world, so a fatal stop along the way never
    // leaves a half-filled world.
    combat::FightResources resources;

    // The animations of every kind, and the sheets they draw from.
    auto entity_files = game.store.get<files::EntityFileMap>(ResourceKey("/entities.ron"), ctx);
    if (!entity_files) fatal("error loading entities.ron", entity_files.error());
    // A set, so a sheet that many animations share is loaded once.
    std::set<std::string> sheets;
    for (const std::string& kind : unit_kinds) {
        const auto entry = (*entity_files)->find(kind);
        // A kind missing from "/entities.ron" stops the program rather than leaving the fight
        // without its animations.
        if (entry == (*entity_files)->end()) {
            fatal("missing value: \"/entities.ron\" has no entry for the unit kind " +
                  platform::debug::quote(kind));
        }
        auto animations = game.store.get<files::AnimationMap>(ResourceKey(entry->second), ctx);
        if (!animations) fatal("error loading entity ron file", animations.error());
        // If unit_kinds names a kind twice, the second load replaces the first under the same key.
        resources.sprites.insert_or_assign(kind, **animations);
        // Every sheet named by any image of any frame of any animation, so each atlas a sprite
        // needs is present.
        for (const auto& [name, anim] : **animations)
            for (const files::Frame& frame : anim.frames)
                for (const files::SpriteImage& image : frame.images) sheets.insert(image.sheet);
    }

    for (const std::string& sheet : sheets) {
        auto atlas = game.store.get<objects::TextureAtlas>(
            ResourceKey(sheet), ctx, &objects::TextureAtlas::load_from_dos_files);
        if (!atlas) fatal("Error loading texture atlas " + sheet, atlas.error());
        // Names come from the set, so no sheet is inserted twice.
        resources.textures.emplace(sheet, **atlas);
    }

    auto damage = game.store.get<files::DamageMap>(ResourceKey("/damage.ron"), ctx);
    if (!damage) fatal("error loading damage.ron", damage.error());
    resources.damage = combat::damage::DamageTables(**damage);

    auto drawn = build_background(ctx, game, background, terrain);
    // Drawing and colour-swap failures are handed back to the caller, while missing data files
    // stop the program inside build_background.
    if (!drawn) return tl::unexpected(std::move(drawn.error()));

    // The largest terrain header value sets the fight's boundary; a terrain with no header values
    // stops here.
    const std::optional<std::uint32_t> top = ymax(*drawn->terrain);
    if (!top) fatal("error getting ymax");
    resources.boundary = combat::systems::boundary::Boundary::from_ymax(*top);

    // Must follow build_background, which left its canvas as the render target. Without this step,
    // later drawing would land on the background canvas rather than on the window.
    if (auto restored = restore_drawing_state(ctx, game); !restored)
        return tl::unexpected(std::move(restored.error()));

    auto boxes = game.store.get<files::collide::CollisionBoxes>(ResourceKey("collide"), ctx);
    if (!boxes) fatal("Error loading collision boxes", boxes.error());
    resources.collision_boxes = **boxes;

    // Nothing above reads the world: it gets its components and resources in one go.
    combat::prepare_world(world, std::move(resources));

    // Knights are made from the knights' base palette and placed against the same top value as the
    // boundary.
    place_knights(ctx, game, world, drawn->base_palette, *top);

    // Data that would break the rules of the fight stops here, before the first step. The
    // knights' templates have loaded the step tables and the palettes already.
    auto movement = game.store.get<files::MovementMap>(ResourceKey("/movement.ron"), ctx);
    if (!movement) fatal("error in movement.ron file", movement.error());
    auto palettes = game.store.get<files::PaletteMap>(ResourceKey("/palettes.yaml"), ctx);
    if (!palettes) fatal("error loading palette.yaml", palettes.error());
    // Every check returns its problems rather than stopping, so one require_fight_data call
    // reports all of them together.
    combat::data_check::Problems problems = combat::data_check::check_fight_data(
        world.resource<animation::SpriteData>(), **entity_files, **movement, **damage,
        world.resource<EncounterTextures>());
    // The knights placed: their colour lists are in "/palettes.yaml", or placing them stopped.
    std::vector<combat::data_check::KnightColours> knights;
    for (const auto& [e, pool] : platform::ecs::join(
             world.entities(), world.storage<combat::components::spawn::SpawnPool>())) {
        const auto& palette = pool.unit_template.palette;
        // Each knight's record holds its palette name, the number of colour lists under that name,
        // its unit type and the number of colours it carries.
        knights.push_back({palette.name, (*palettes)->at(palette.name).size(),
                           pool.unit_template.unit_type, palette.colours.size()});
    }
    const combat::data_check::Problems colours = combat::data_check::check_knight_palettes(
        "/palettes.yaml", knights, world.resource<animation::SpriteData>(),
        world.resource<EncounterTextures>());
    problems.insert(problems.end(), colours.begin(), colours.end());
    // A thrown dagger has no palette: it is drawn with the default one, the background's.
    const combat::data_check::Problems dagger = combat::data_check::check_missile_palette(
        world.resource<animation::SpriteData>(), **entity_files, background,
        drawn->default_palette.size(), world.resource<EncounterTextures>());
    problems.insert(problems.end(), dagger.begin(), dagger.end());
    combat::data_check::require_fight_data(problems);

    // The background and dispatcher are filled only here. A scene made by the default constructor
    // has neither, and draw and logic_step dereference both.
    scene->background_.emplace(std::move(drawn->canvas));
    scene->default_palette_ = drawn->default_palette;
    scene->dispatcher_.emplace(combat::build_dispatcher());
    return scene;
}

SceneChange EncounterScene::update(game::Game& game, Context&) {
    // t is the toggle before it flips. On the first call t is 0, so a step runs and the toggle
    // becomes 1. On the second call t is 1, so nothing runs and it goes back to 0.
    const std::uint32_t t = tick_toggle_ & 1u;
    tick_toggle_ = 1u - t;
    if (t == 1u) return SceneChange::none();
    return logic_step(game);
}

SceneChange EncounterScene::logic_step(game::Game& game) {
    using combat::components::movement::Controller;
    world_.maintain();
    for (auto [entity, controller] :
         platform::ecs::join(world_.entities(), world_.storage<Controller>())) {
        // Each controller reads its own axis and button ids, so several units can be steered from
        // different inputs.
        controller.x = static_cast<std::int32_t>(game.input.get_axis_raw(controller.x_axis));
        controller.y = static_cast<std::int32_t>(game.input.get_axis_raw(controller.y_axis));
        controller.fire = game.input.button_pressed(controller.button);
    }
    dispatcher_->dispatch(world_);

    // The end counter moves only while CombatDone is set.
    if (!world_.resource<combat::systems::health::CombatDone>().value) return SceneChange::none();
    ++end_counter_;
    // The counter includes the step that found the fight over. The scene leaves on the 36th such
    // step, that is, after about 72 update calls.
    if (end_counter_ < kEndSteps) return SceneChange::none();
    game.start_encounter = false;
    // Cycles through 1 to 8: 8 gives 1, 3 gives 4, and 0 gives 1.
    game.encounter_number = game.encounter_number % 8 + 1;
    return SceneChange::push(std::make_unique<fade::FadeIn>(true));
}

tl::expected<void, FrameworkError> EncounterScene::draw(game::Game& game, Context& ctx) {
    // The window outside the fight's picture stays black: the frame starts black, so that
    // nothing of an earlier frame shows through, and what the fight draws past the picture's
    // edges (a dagger flying off, a knight or a blood stain at the border) is clipped away.
    if (auto cleared = graphics::clear(ctx, graphics::Color::black()); !cleared) return cleared;
    // Lives until draw returns, error returns included, so the clip is restored on every path.
    const PictureClip clip(game, ctx);
    if (auto drawn = graphics::draw(ctx, *background_, graphics::DrawParam()); !drawn) return drawn;
    if (auto drawn = world::draw_entities(world_, default_palette_, &*background_, game, ctx);
        !drawn)
        return drawn;
    return draw_overlay(ctx);
}

tl::expected<void, FrameworkError> EncounterScene::draw_overlay(Context& ctx) const {
    using combat::components::collision::Body;
    using combat::components::collision::BoundingBox;
    using combat::components::collision::Weapon;
    // Body boxes are outlined in green and weapon boxes and points in magenta.
    constexpr graphics::Color kBody{0.4f, 1.0f, 0.0f, 1.0f};
    constexpr graphics::Color kWeapon{1.0f, 0.0f, 1.0f, 1.0f};
    // Draws a one-pixel stroked rectangle; a failed mesh is returned like a failed draw.
    const auto outline = [&](float x, float y, float w, float h,
                             graphics::Color colour) -> graphics::Result {
        auto mesh =
            graphics::Mesh::rectangle(graphics::DrawMode::stroke(1.0f), {x, y, w, h}, colour);
        if (!mesh) return tl::unexpected(mesh.error());
        return graphics::draw(ctx, *mesh, graphics::DrawParam());
    };
    const auto box = [&](const BoundingBox& r, graphics::Color colour) {
        return outline(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                       static_cast<float>(r.h), colour);
    };

    for (auto [entity, body] : platform::ecs::join(world_.entities(), world_.storage<Body>())) {
        // Entities with no body parts are skipped.
        if (!body.parts) continue;
        for (const auto& part : *body.parts)
            if (auto drawn = box(part.rect, kBody); !drawn) return drawn;
    }
    for (auto [entity, weapon] : platform::ecs::join(world_.entities(), world_.storage<Weapon>())) {
        if (!weapon.parts) continue;
        for (const auto& part : *weapon.parts) {
            if (auto drawn = box(part.rect, kWeapon); !drawn) return drawn;
            // Each weapon point is drawn as a 1 x 1 outline at its own coordinates.
            for (const auto& [x, y] : part.points) {
                if (auto drawn =
                        outline(static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f, kWeapon);
                    !drawn)
                    return drawn;
            }
        }
    }
    // Reached only when every outline drew; the first failure returns early.
    return {};
}

}  // namespace scenes::encounter
