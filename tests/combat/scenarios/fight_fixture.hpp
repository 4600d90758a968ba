#pragma once
// A tiny fight's data, built in code with the DOS-format writers, and units placed by hand.
//
// Sheet "unit.cel": image 0 is the body, 16 x 32, solid but for its four leftmost columns;
// image 1 the blade, 16 x 4. Sheet "dagger.cel": image 0, 16 x 2. "collide.hit" gives the
// blade one point (6, 2) and the dagger one point (4, 1).
//
// A knight's frames: the body (Collidee, offset (-8, -32): it stands on its position, centred)
// and a marker part (NonSolid, y = 1000 + the frame's index) that tells which frame is shown;
// the frames of the six attacks add the blade (Collider, offset (8, -20)), whose point lies 14
// pixels in front of the unit and 18 above its feet. The dagger flies with its blade at
// (0, -18), its point 4 pixels in front and 17 above.
//
// Units get every component a spawned unit has except Controller and AiState, so the intent
// given stays (nothing rewrites it) and the action given runs its course.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "combat/components/animation.hpp"
#include "combat/components/collision.hpp"
#include "combat/components/daggers.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "combat/step_world.hpp"
#include "components/draw.hpp"
#include "dosfmt/cel.hpp"
#include "dosfmt/collide.hpp"
#include "files/animation.hpp"
#include "files/collide.hpp"
#include "objects.hpp"

namespace combat::testing {

inline constexpr std::int32_t kMarkerY = 1000;

inline objects::TextureAtlas atlas_of(std::vector<dosfmt::CelPicture> pictures) {
    const auto bytes = dosfmt::write_cel(pictures);
    auto images = objects::read_cel_file(bytes);
    auto atlas = objects::build_texture_atlas(*images, 64);
    return *atlas;
}

inline dosfmt::CelPicture picture(std::uint16_t w, std::uint16_t h, auto colour) {
    dosfmt::CelPicture p{w, h, 0x0F, {}};
    for (std::size_t r = 0; r < h; ++r)
        for (std::size_t c = 0; c < 16u * ((w + 15u) / 16u); ++c) p.pixels.push_back(colour(c, r));
    return p;
}

inline scenes::encounter::EncounterTextures fixture_textures() {
    scenes::encounter::EncounterTextures t;
    t["unit.cel"] =
        atlas_of({picture(16, 32, [](std::size_t c, std::size_t) { return c < 4 ? 0 : 1; }),
                  picture(16, 4, [](std::size_t, std::size_t) { return 2; })});
    t["dagger.cel"] = atlas_of({picture(16, 2, [](std::size_t, std::size_t) { return 3; })});
    return t;
}

inline files::collide::CollisionBoxes fixture_collision_points() {
    const std::vector<dosfmt::CollideBlock> blocks{
        {"unit.cel", {std::nullopt, std::vector<std::pair<unsigned, unsigned>>{{6, 2}}}},
        {"dagger.cel", {std::vector<std::pair<unsigned, unsigned>>{{4, 1}}}},
    };
    return *files::collide::parse_collide_hit(dosfmt::write_collide_hit(blocks));
}

inline files::SpriteImage body_part() {
    return {"unit.cel", 0, -8, -32, files::ImageType::Collidee};
}
inline files::SpriteImage blade_part() {
    return {"unit.cel", 1, 8, -20, files::ImageType::Collider};
}

// `n` frames, each the body, the marker of its index and, for an attack, the blade.
inline files::Animation frames(std::size_t n, bool blade = false) {
    files::Animation a;
    for (std::size_t f = 0; f < n; ++f) {
        files::Frame frame{{body_part(),
                            {"unit.cel", 0, 0, kMarkerY + static_cast<std::int32_t>(f),
                             files::ImageType::NonSolid}}};
        if (blade) frame.images.push_back(blade_part());
        a.frames.push_back(std::move(frame));
    }
    return a;
}

// Every action's animation: one frame where one is shown, four for the walks (the walk
// cycle's length), six for the throw, three for the other timed actions.
inline files::AnimationMap fighter_animations() {
    files::AnimationMap m;
    for (const char* one : {"idle", "block", "dodge", "dead"}) m[one] = frames(1);
    for (const char* walk : {"walk", "up", "down"}) m[walk] = frames(4);
    for (const char* timed : {"hit", "recovery", "death", "decapitate", "entrance"})
        m[timed] = frames(3);
    for (const char* attack : {"back_swing", "chop", "swing", "thrust", "up_thrust"})
        m[attack] = frames(3, true);
    m["throw_dagger"] = frames(6, true);
    return m;
}

inline files::AnimationMap dagger_animations() {
    files::Animation fly;
    fly.frames.push_back(files::Frame{{{"dagger.cel", 0, 0, -18, files::ImageType::Collider}}});
    return {{"fly", fly}};
}

// Walk rows of four steps: left -2 -3 -2 -1, none 0, right 2 3 2 1; up -1 -2 -1 -2, down
// 1 2 1 2.
inline files::StepDistance fixture_steps() {
    const auto row = [](std::vector<std::int32_t> v, bool x) {
        std::vector<files::Vector> out;
        for (std::int32_t d : v) out.push_back(x ? files::Vector{d, 0} : files::Vector{0, d});
        return out;
    };
    return {{row({-2, -3, -2, -1}, true), row({0, 0, 0, 0}, true), row({2, 3, 2, 1}, true)},
            {row({-1, -2, -1, -2}, false), row({0, 0, 0, 0}, false), row({1, 2, 1, 2}, false)}};
}

inline files::DamageMap fixture_damage() {
    return {{"knight",
             {{"back_swing", 1},
              {"chop", 4},
              {"swing", 2},
              {"throw_dagger", 5},
              {"thrust", 3},
              {"up_thrust", 6}}}};
}

// The fixture's data in a stepping world.
inline void install_fixture(StepWorld& w) {
    w.resource<::animation::SpriteData>() = {{"knight", fighter_animations()},
                                             {"dagger", dagger_animations()}};
    w.resource<scenes::encounter::EncounterTextures>() = fixture_textures();
    w.resource<files::collide::CollisionBoxes>() = fixture_collision_points();
    w.resource<damage::DamageTables>() = damage::DamageTables(fixture_damage());
}

struct UnitSpec {
    std::int32_t x = 100;
    std::int32_t y = 100;
    std::int8_t direction = 1;
    combat::components::state::Action action = combat::components::state::Action::Idle{};
    std::uint32_t ticks = 0;
    combat::components::intent::Intent intent = combat::components::intent::Intent::Idle{};
    std::int32_t health = 20;
    std::uint32_t step = 0;
    std::string kind = "knight";
};

// A unit as a pool spawns it (but for Controller and AiState), in the given state.
inline platform::ecs::Entity add_unit(StepWorld& w, const UnitSpec& u) {
    const files::StepDistance steps = fixture_steps();
    return w.world.create_with(
        combat::components::identity::UnitType{u.kind},
        combat::components::movement::Position{u.x, u.y}, u.intent,
        combat::components::movement::WalkingState{steps.x_axis, steps.y_axis, u.step},
        combat::components::movement::Velocity{}, combat::components::animation::AnimationState{},
        ::components::draw::RenderOrder{}, combat::components::draw::Draw{{}, "", u.direction},
        combat::components::state::State{u.action, 0, u.ticks, u.direction},
        combat::components::health::Health{u.health, 20}, combat::components::collision::Body{},
        combat::components::collision::Weapon{}, combat::components::daggers::DaggersInventory{});
}

// Accessors for a unit's components (fail the test when it has none).
template <class T>
T& get(StepWorld& w, platform::ecs::Entity e) {
    T* c = w.storage<T>().get(e);
    if (c == nullptr) throw std::runtime_error("the entity has no such component");
    return *c;
}
inline combat::components::state::State& state(StepWorld& w, platform::ecs::Entity e) {
    return get<combat::components::state::State>(w, e);
}
inline combat::components::movement::Position& position(StepWorld& w, platform::ecs::Entity e) {
    return get<combat::components::movement::Position>(w, e);
}
inline std::int32_t health(StepWorld& w, platform::ecs::Entity e) {
    return get<combat::components::health::Health>(w, e).points;
}
// The index of the frame shown, read from its marker part.
inline std::int32_t shown_frame(StepWorld& w, platform::ecs::Entity e) {
    for (const files::SpriteImage& img : get<combat::components::draw::Draw>(w, e).images)
        if (img.y >= kMarkerY) return img.y - kMarkerY;
    return -1;
}

}  // namespace combat::testing
