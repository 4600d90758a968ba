#pragma once
// A fight on a resource folder (the sample data), set up as the encounter sets one up, for
// tests, benchmarks, the fuzz target and the soak run: the world's resources from the data
// files (handed to combat::prepare_world), and knights placed as spawn pools.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "combat/components/health.hpp"
#include "combat/components/spawn.hpp"
#include "combat/damage.hpp"
#include "combat/fight_world.hpp"
#include "files/animation.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/damage.hpp"
#include "files/error.hpp"
#include "files/movement.hpp"
#include "objects.hpp"
#include "platform/ecs/world.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"
#include "scenes/encounter_textures.hpp"
#include "sprite_data.hpp"

namespace sample_fight {

// The data a fight's world holds, as read from a folder.
struct FightData {
    animation::SpriteData sprites;  // "knight" and "dagger"
    files::MovementMap movement;
    files::DamageMap damage;
    files::collide::CollisionBoxes collision_boxes;
    scenes::encounter::EncounterTextures textures;  // every sheet the animations name
};

// Reads the fight's files of a resource folder; throws std::runtime_error naming what failed.
inline FightData load(const std::filesystem::path& folder) {
    platform::framework::Filesystem fs;
    fs.add_root(folder);
    auto ctx = platform::framework::Context::headless(std::move(fs));
    auto store = platform::store::Store::create(folder);
    if (!store) throw std::runtime_error("no store at " + folder.string());
    const auto get = [&]<class T>(std::type_identity<T>, const std::string& name) {
        auto got = store->get<T>(platform::store::ResourceKey::logical(name), *ctx);
        if (!got) throw std::runtime_error(name + ": " + got.error().debug_form());
        return **got;
    };
    FightData d;
    for (const char* kind : {"knight", "dagger"})
        d.sprites[kind] =
            get(std::type_identity<files::AnimationMap>{}, std::string("/") + kind + ".ron");
    d.movement = get(std::type_identity<files::MovementMap>{}, "/movement.ron");
    d.damage = get(std::type_identity<files::DamageMap>{}, "/damage.ron");
    d.collision_boxes = get(std::type_identity<files::collide::CollisionBoxes>{}, "collide");
    std::set<std::string> sheets;
    for (const auto& [kind, animations] : d.sprites)
        for (const auto& [name, a] : animations)
            for (const files::Frame& f : a.frames)
                for (const files::SpriteImage& img : f.images) sheets.insert(img.sheet);
    for (const std::string& sheet : sheets) {
        auto got =
            store->get<objects::TextureAtlas>(platform::store::ResourceKey::logical(sheet), *ctx,
                                              &objects::TextureAtlas::load_from_dos_files);
        if (!got) throw std::runtime_error(sheet + ": " + got.error().debug_form());
        d.textures[sheet] = **got;
    }
    return d;
}

// The generated sample folder of a build directory.
inline std::filesystem::path sample_folder(const std::filesystem::path& build_dir) {
    return build_dir / "resources";
}

// The world's resources of this data, for combat::prepare_world; the boundary is that of a
// terrain whose highest header value is 100.
inline combat::FightResources resources(const FightData& d) {
    combat::FightResources r;
    r.sprites = d.sprites;
    r.textures = d.textures;
    r.damage = combat::damage::DamageTables(d.damage);
    r.collision_boxes = d.collision_boxes;
    return r;
}

// A knight's spawner, as the encounter places it: the pool of one knight with the entrance's
// first frame, the kind's step tables, the place and facing, and the MustLive marker.
inline platform::ecs::Entity place_knight(
    platform::ecs::World& world, const FightData& d, std::int32_t x, std::int32_t y,
    std::int8_t facing, std::optional<combat::components::movement::Controller> controller) {
    auto pool = combat::components::spawn::SpawnPool::create("knight", x, y, facing);
    pool.unit_template.position = {x, y};
    pool.unit_template.state.direction = facing;
    pool.set_walking_steps(d.movement.at("knight"));
    pool.set_draw(d.sprites.at("knight").at("entrance").frames.at(0).images, "entrance", 1);
    pool.unit_template.controller = controller;
    return world.create_with(std::move(pool), combat::components::health::MustLive{});
}

}  // namespace sample_fight
