#pragma once
// The rectangles and points that hits and body blocking are tested with, rebuilt from the
// current sprite parts every logic step, and the record of a hit found in this step.
// All in world pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ecs/entity.hpp"

namespace combat::components::collision {

struct BoundingBox {
    std::int32_t x = 0;  // top left
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    friend bool operator==(BoundingBox, BoundingBox) = default;
};

// One sprite part of a unit's body, placed in the world.
struct BodyPart {
    std::string sheet;        // the sprite sheet's name
    BoundingBox rect;         // where the image lies
    std::uint32_t image = 0;  // index of the image in its sheet
    // The owner's facing: a part of a unit facing left is drawn flipped, so hits test the
    // mirrored column of its image.
    std::int8_t direction = 1;

    friend bool operator==(const BodyPart&, const BodyPart&) = default;
};

// The weapon points of one sprite part, placed in the world.
struct WeaponPart {
    std::vector<std::pair<std::int32_t, std::int32_t>> points;  // (x, y)
    BoundingBox rect;                                           // around the points

    friend bool operator==(const WeaponPart&, const WeaponPart&) = default;
};

struct Body {
    std::optional<std::vector<BodyPart>> parts;
    std::optional<BoundingBox> bounds;  // around all parts

    friend bool operator==(const Body&, const Body&) = default;
};

// Put on the attacker: its weapon hit `other` in this step.
struct Collided {
    platform::ecs::Entity other;

    friend bool operator==(Collided, Collided) = default;
};

struct Weapon {
    std::optional<std::vector<WeaponPart>> parts;

    friend bool operator==(const Weapon&, const Weapon&) = default;
};

}  // namespace combat::components::collision
