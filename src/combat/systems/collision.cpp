/*
 * Places each unit's body parts and weapon points in world coordinates from its drawn images,
 * finds weapons whose points land on a drawn pixel of another unit's body, and turns each contact
 * into damage and reactions. Data passes through the three systems in turn:
 * UpdateBoundingBoxesSystem fills Body and Weapon, CheckCollisionsSystem reads them and puts a
 * Collided on the weapon holder, and ResolveCollisionsSystem consumes every Collided and clears
 * the storage. Pixel tests read the atlases in EncounterTextures, and defences come from
 * BLOCKS_ATTACK.
 */
#include "combat/systems/collision.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "combat/systems/animation.hpp"
#include "platform/checked.hpp"
#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"
#include "platform/wrapping.hpp"

namespace combat::systems::collision {

namespace wrapping = platform::wrapping;
namespace checked = platform::checked;

namespace {

using components::collision::Body;
using components::collision::BodyPart;
using components::collision::BoundingBox;
using components::collision::Collided;
using components::collision::Weapon;
using components::collision::WeaponPart;
using components::draw::Draw;
using components::health::Health;
using components::identity::UnitType;
using components::movement::Position;
using components::state::Action;
using components::state::AttackType;
using components::state::DefendType;
using components::state::HitType;
using components::state::State;
using platform::ecs::Entity;
using platform::ecs::join;

// Hit points less the damage, held at the lowest value where the difference would wrap: no
// set of hits may leave a unit healthier.
std::int32_t less_damage(std::int32_t points, std::uint32_t damage) {
    // Widened to 64 bits so the subtraction itself cannot overflow. For example, 10 points less 4
    // damage gives 6, while -2147483647 less 5 gives -2147483652, which is below the 32-bit
    // minimum and returns -2147483648.
    const std::int64_t left = std::int64_t{points} - std::int64_t{damage};
    return left < std::numeric_limits<std::int32_t>::min()
               ? std::numeric_limits<std::int32_t>::min()
               : static_cast<std::int32_t>(left);
}

// Half-open boxes compared in 64 bits, so x + w cannot overflow. Boxes that only touch do not
// overlap: a box at x 0 with w 10 and another at x 10 fail on 10 < 10.
bool overlaps(const BoundingBox& a, const BoundingBox& b) {
    const std::int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    return ax < bx + b.w && bx < ax + a.w && ay < by + b.h && by < ay + a.h;
}

// Whether a weapon point lands on a drawn pixel of a body part. A part of a unit facing left
// is drawn flipped, so its mirrored column is the one under the point.
bool strikes(const BodyPart& part, std::int32_t px, std::int32_t py,
             const scenes::encounter::EncounterTextures& textures) {
    // The point must lie strictly inside the part, so a point on the left or top edge misses and
    // the column runs from 1 to w - 1.
    const std::int64_t left = part.rect.x, top = part.rect.y;
    if (!(left < px && px < left + part.rect.w && top < py && py < top + part.rect.h)) return false;
    const auto sheet = textures.find(part.sheet);
    if (sheet == textures.end()) {
        platform::fatal("Encounter hasn't loaded correct textures to as world resource");
    }
    const objects::TextureAtlas& atlas = sheet->second;
    // Atlas pixels are row-major with atlas.width per row, and r places the sprite in the atlas.
    // For r at (16, 8), width 256, column 3 and row 2, the index is (8 + 2) * 256 + 16 + 3 = 2579.
    // Any non-zero pixel counts as drawn.
    const objects::Rect& r = checked::at(atlas.rects, part.image);
    std::int64_t column = px - left;
    // Mirrors the column for a flipped part: with w 20, column 3 becomes 16.
    if (part.direction == -1) column = part.rect.w - 1 - column;
    const std::int64_t row = py - top;
    const auto index = static_cast<std::uint64_t>(
        (r.y + row) * static_cast<std::int64_t>(atlas.width) + r.x + column);
    return checked::at(atlas.pixels, index) != 0;
}

}  // namespace

// Every action an attacker holds when its weapon connects must be a key here, or
// ResolveCollisionsSystem stops the program. The values are compared with the victim's action, so
// only Block and Dodge can stop a hit.
const std::unordered_map<Action, Action>& BLOCKS_ATTACK() {
    static const std::unordered_map<Action, Action> table{
        {Action::Attack{AttackType::Swing}, Action::Defend{DefendType::Block}},
        {Action::Attack{AttackType::BackSwing}, Action::Defend{DefendType::Block}},
        {Action::Attack{AttackType::Thrust}, Action::Defend{DefendType::Dodge}},
        {Action::Attack{AttackType::Chop}, Action::Defend{DefendType::Dodge}},
        {Action::Attack{AttackType::UpThrust}, Action::Defend{DefendType::Dodge}},
        {Action::Attack{AttackType::ThrowDagger}, Action::Defend{DefendType::Dodge}},
    };
    return table;
}

// Rebuilds Body and Weapon every step from the current Draw images and Position, so parts always
// match the frame being drawn.
void UpdateBoundingBoxesSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    const auto& textures = data.resource<scenes::encounter::EncounterTextures>();
    const auto& collision_boxes = data.resource<files::collide::CollisionBoxes>();
    const auto& draws = data.read<Draw>();
    const auto& positions = data.read<Position>();

    // Body: the Collidee parts, placed as drawn.
    for (auto [draw, position, body] : join(draws, positions, data.write<Body>())) {
        const std::int32_t dir = draw.direction;
        // Reuses the previous vector's storage; the old parts are cleared before any are added.
        std::vector<BodyPart> parts = body.parts ? std::move(*body.parts) : std::vector<BodyPart>{};
        parts.clear();
        for (const files::SpriteImage& image : draw.images) {
            if (image.image_type != files::ImageType::Collidee) continue;
            const auto sheet = textures.find(image.sheet);
            // A Collidee image whose sheet is not loaded is skipped here, whereas strikes stops
            // the program on a missing sheet.
            if (sheet == textures.end()) continue;
            const objects::Rect& r = checked::at(sheet->second.rects, image.image);
            BoundingBox rect;
            // The image offset is mirrored about the position when facing left, and the box then
            // extends left of that point. With position x 100, image x 10, w 20 and dir -1, x is
            // 100 - 10 - 20 = 70, so the box spans 70 to 90, mirroring 110 to 130.
            rect.x = wrapping::add(position.x, wrapping::mul(dir, image.x));
            if (dir == -1) rect.x = wrapping::sub(rect.x, r.w);
            rect.y = wrapping::add(position.y, image.y);
            rect.w = r.w;
            rect.h = r.h;
            parts.push_back(BodyPart{image.sheet, rect, static_cast<std::uint32_t>(image.image),
                                     draw.direction});
        }
        // A unit with no Collidee images loses its parts, so CheckCollisionsSystem skips it, but
        // its bounds keep their last value.
        if (parts.empty()) {
            body.parts.reset();  // unhittable now, but the last bounds still block
            continue;
        }
        // The corner of the parts and the size of the largest one.
        BoundingBox bounds = parts.front().rect;
        // For example, parts at (10, 0, 5, 5) and (0, 20, 8, 3) give bounds (0, 0, 8, 5).
        for (const BodyPart& p : parts) {
            bounds.x = std::min(bounds.x, p.rect.x);
            bounds.y = std::min(bounds.y, p.rect.y);
            bounds.w = std::max(bounds.w, p.rect.w);
            bounds.h = std::max(bounds.h, p.rect.h);
        }
        body.bounds = bounds;
        body.parts = std::move(parts);
    }

    // Weapon: the Collider parts' striking points.
    for (auto [draw, position, weapon] : join(draws, positions, data.write<Weapon>())) {
        const std::int32_t dir = draw.direction;
        std::vector<WeaponPart> parts;
        for (const files::SpriteImage& image : draw.images) {
            if (image.image_type != files::ImageType::Collider) continue;
            const auto sheet = collision_boxes.sheets.find(image.sheet);
            if (sheet == collision_boxes.sheets.end() || image.image >= sheet->second.size())
                continue;
            const auto& entry = sheet->second[static_cast<std::size_t>(image.image)];
            if (!entry) continue;
            const std::int32_t x0 = wrapping::add(position.x, wrapping::mul(dir, image.x));
            const std::int32_t y0 = wrapping::add(position.y, image.y);
            WeaponPart part;
            part.points.reserve(entry->points.size());
            // Each point is mirrored about x0 like the images: with x0 200, point (12, 5) and dir
            // -1, the point lands at (188, y0 + 5).
            for (const auto& [px, py] : entry->points) {
                part.points.emplace_back(
                    wrapping::add(x0, wrapping::mul(dir, static_cast<std::int32_t>(px))),
                    wrapping::add(y0, static_cast<std::int32_t>(py)));
            }
            // The box spans max_x to the left of x0 when facing left and to the right otherwise,
            // so it covers the mirrored points.
            const auto max_x = static_cast<std::int32_t>(entry->max_x);
            part.rect = {dir == -1 ? wrapping::sub(x0, max_x) : x0, y0, max_x,
                         static_cast<std::int32_t>(entry->max_y)};
            parts.push_back(std::move(part));
        }
        // A holder without parts is skipped by CheckCollisionsSystem.
        if (parts.empty()) {
            weapon.parts.reset();
        } else {
            weapon.parts = std::move(parts);
        }
    }
}

// For each weapon holder, picks at most one victim whose body a weapon point strikes and records
// it as a Collided on the holder.
void CheckCollisionsSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    const auto& textures = data.resource<scenes::encounter::EncounterTextures>();
    const auto& positions = data.read<Position>();
    auto& entities = data.entities();

    struct Victim {
        Entity entity;
        std::int32_t y;
        const std::vector<BodyPart>* parts;
    };
    // By height, so that each holder tests only the victims less than 10 pixels above or
    // below it. A holder that hits several keeps the last in entity order: the highest index.
    std::vector<Victim> victims;
    for (auto [entity, body, position] : join(entities, data.read<Body>(), positions)) {
        if (body.parts) victims.push_back({entity, position.y, &*body.parts});
    }
    // Without any hittable body no Collided is inserted this step.
    if (victims.empty()) return;
    std::sort(victims.begin(), victims.end(),
              [](const Victim& a, const Victim& b) { return a.y < b.y; });

    auto& collided = data.write<Collided>();
    for (auto [holder, position, weapon] : join(entities, positions, data.read<Weapon>())) {
        if (!weapon.parts) continue;
        const std::int64_t y = position.y;
        // Binary search over the victims sorted by y for the first within 9 pixels above. For a
        // holder at y 100 and victims at 90, 91, 109 and 110, only 91 and 109 are tested.
        auto it = std::lower_bound(victims.begin(), victims.end(), y - 9,
                                   [](const Victim& v, std::int64_t low) { return v.y < low; });
        const Victim* last = nullptr;
        for (; it != victims.end() && it->y <= y + 9; ++it) {
            const Victim& victim = *it;
            // A unit never hits its own body; only the index is compared.
            if (victim.entity.index == holder.index) continue;
            // The sort is not stable, so equal heights come in any order; comparing indices
            // instead makes the highest-index victim that is hit win, and a lower index cannot
            // replace it, so it is not tested.
            if (last != nullptr && victim.entity.index < last->entity.index) continue;
            bool hit = false;
            for (const WeaponPart& w : *weapon.parts) {
                for (const BodyPart& p : *victim.parts) {
                    // The cheap box test comes first; the pixel test runs only on overlapping
                    // parts and stops at the first point that strikes.
                    if (!overlaps(w.rect, p.rect)) continue;
                    for (const auto& [px, py] : w.points) {
                        if (strikes(p, px, py, textures)) {
                            hit = true;
                            break;
                        }
                    }
                    if (hit) break;
                }
                if (hit) break;
            }
            if (hit) last = &victim;
        }
        // The holder gets a single Collided per step, naming the chosen victim.
        if (last != nullptr) static_cast<void>(collided.insert(holder, Collided{last->entity}));
    }
}

// Applies each recorded contact, then changes actions only after every contact has been judged.
void ResolveCollisionsSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    const auto& tables = data.resource<damage::DamageTables>();
    auto& entities = data.entities();
    auto& collided = data.write<Collided>();
    auto& states = data.write<State>();
    auto& healths = data.write<Health>();
    const Action block = Action::Defend{DefendType::Block};

    std::vector<Entity> recover, hit, decapitate;
    for (auto [attacker, collision, unit] : join(entities, collided, data.read<UnitType>())) {
        const Entity victim = collision.other;
        collided.remove(attacker);

        const State* a = states.get(attacker);
        const State* d = states.get(victim);
        bool stopped = false;
        bool blocking = false;
        // Without a State on both sides nothing is stopped. A Swing from a unit facing 1 is
        // stopped by a Block facing -1 but not by a Block facing 1; a Thrust is stopped by any
        // Dodge.
        if (a != nullptr && d != nullptr) {
            const auto& blocks = BLOCKS_ATTACK();
            const auto defence = blocks.find(a->action);
            if (defence == blocks.end()) {
                platform::fatal("attack " + a->action.debug_form() +
                                " not in BLOCKS_ATTACK lookup");
            }
            // A block only stops an attacker it faces; a dodge works whatever the facings.
            stopped = d->action == defence->second &&
                      !(defence->second == block && d->direction == a->direction);
            blocking = d->action == block;
        }

        if (!stopped) {
            // Only a victim with both State and Health takes damage. An attacker without State,
            // such as a thrown dagger, deals the fixed 3.
            if (Health* health = d != nullptr ? healths.get(victim) : nullptr) {
                std::uint32_t damage = 3;  // a thrown dagger
                if (a != nullptr) {
                    const std::string* animation = animation::animation_of(a->action);
                    const auto value =
                        animation != nullptr ? tables.find(unit.name, *animation) : std::nullopt;
                    // An action with no animation name, or a unit and animation missing from the
                    // tables, stops the program.
                    if (!value) platform::fatal("missing value from damage tables " + unit.name);
                    damage = *value;
                    // A Chop deals double the table value: 5 becomes 10.
                    if (a->action == Action::Attack{AttackType::Chop}) damage *= 2;
                }
                health->points = less_damage(health->points, damage);
                // Health falls even for a dying unit. A unit already falling from lost hit points
                // ("death") is decapitated instead; one in any other Death, or Dead, gets no
                // reaction.
                if (const auto* death = d->action.get_if<Action::Death>()) {
                    if (death->animation == "death") decapitate.push_back(victim);
                } else if (!d->action.is<Action::Dead>()) {
                    hit.push_back(victim);
                }
            }
        }

        if (a != nullptr) {
            // The attacker recovers after landing or after meeting a block, but keeps attacking
            // after a dodge; an UpThrust never recovers here.
            if ((!stopped || blocking) && a->action != Action::Attack{AttackType::UpThrust}) {
                recover.push_back(attacker);
            }
        } else {
            // An attacker without State is destroyed on its first contact, even when the hit was
            // dodged.
            std::fputs(("deleting entity " + attacker.debug_form() + "\n").c_str(), stdout);
            std::fflush(stdout);
            if (auto deleted = entities.destroy(attacker); !deleted) {
                platform::fatal("failed to delete entity", deleted.error());
            }
        }
    }
    // A Collided on an entity without UnitType never joins above and is dropped here too.
    collided.clear();  // none survives the step, whatever holds it

    // Applied after the pass, so that every test above saw the actions as they were; later
    // lists win: a decapitation beats a hit, a hit beats recovery.
    const auto react = [&](const std::vector<Entity>& list, const Action& action) {
        // Entities without a State, such as an already destroyed dagger, are skipped; the timer
        // restarts from 0 for the new action.
        for (const Entity e : list) {
            if (State* s = states.get(e)) {
                s->action = action;
                s->ticks = 0;
            }
        }
    };
    react(recover, Action::AttackRecovery{});
    react(hit, Action::Hit{HitType::Sliced});
    // EntityDeathSystem leaves any Death action alone, so this decapitation is not replaced by its
    // own "death".
    react(decapitate, Action::Death{"decapitate"});
}

}  // namespace combat::systems::collision
