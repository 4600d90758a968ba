// The knight figure: one pose drawn as a body image and, apart, the sword in its hand.
#pragma once

#include <optional>
#include <vector>

#include "sample_data/image.hpp"

namespace sample_data {

enum class ShieldAt { Guard, Raised, Low };
enum class SwordAt { Hand, Sheathed, Dropped };

// A pose of a knight facing right. The frame's origin is the unit's position: x at the
// middle of the body, y at the top of the helmet; the feet stand on y = kGround.
struct Pose {
    int lean = 0;        // upper body shifted forward (+) or back (-)
    int crouch = 0;      // hips and upper body lowered by this many pixels
    int front_foot = 4;  // x of the near foot
    int back_foot = -4;  // x of the far foot
    int front_lift = 0;  // the near foot raised off the ground (walking)
    int back_lift = 0;
    Point hand{7, 19};      // the sword hand, in upper-body coordinates
    int sword_angle = -60;  // degrees: 0 points forward, -90 up, 90 down
    int sword_length = 18;
    SwordAt sword = SwordAt::Hand;
    ShieldAt shield = ShieldAt::Guard;
    bool head = true;
    int tilt = 0;  // the whole figure turned about its feet: + falls forward, - backwards
};

inline constexpr int kGround = 42;

struct KnightDrawing {
    Cropped body;
    std::optional<Cropped> sword;     // present when the sword is in the hand
    std::vector<Point> blade_points;  // striking points, in the sword image's own pixels
};

KnightDrawing draw_knight(const Pose& pose);

// The helmeted head alone (for decapitation), and a dagger; `flying` draws it level.
Cropped draw_head(int angle);
struct BladeDrawing {
    Cropped image;
    std::vector<Point> points;  // in the image's own pixels
};
BladeDrawing draw_dagger(int angle);

}  // namespace sample_data
