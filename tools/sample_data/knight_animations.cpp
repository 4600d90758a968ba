// The knight's animations, frame by frame, and the sheets their images go into.
#include <utility>

#include "sample_data/dataset.hpp"
#include "sample_data/knight.hpp"

namespace sample_data {

namespace {

// Each sheet name is also its file name in add_knight, and it is the key by which a Part names its
// sheet.
constexpr const char* kBodySheet = "knight.cel";
constexpr const char* kSwordSheet = "sword.cel";
constexpr const char* kBloodSheet = "blood.cel";
constexpr const char* kDaggerSheet = "dagger.cel";

// Held and Behind both give the sword the NonSolid type, and only Striking makes it a Collider.
// Behind also lists the sword ahead of the body, so the body covers it.
enum class Blade { Held, Striking, Behind };  // Behind: drawn before the body, not striking

// An image drawn in a frame besides the knight's body and sword, such as blood, a severed head or
// a dagger.
struct Extra {
    std::string sheet;
    Cropped image;
    Point at;  // where the image's frame origin goes, relative to the unit
    std::string type;
    // Passed to the sheet with the image; it stays empty for extras that have no striking points.
    std::optional<std::vector<Point>> points = std::nullopt;  // a blade's striking points
};

class Builder {
public:
    explicit Builder(DataSet& d) : d_(d) {}

    // Draws the pose, adds its body and any sword image to their sheets, and returns the parts
    // back to front: ground stains, a sword set Behind, the body, any other sword, then the
    // remaining extras in the given order. Each call calls add again, so a frame list used by
    // several animations is built once and then copied.
    Frame frame(const Pose& pose, Blade blade = Blade::Held,
                const std::vector<Extra>& extras = {}) {
        Frame f;
        const KnightDrawing k = draw_knight(pose);
        // The body is always typed Collidee, the part that can be struck.
        Part body{kBodySheet, d_.sheets[kBodySheet].add(k.body.image), k.body.origin.x,
                  k.body.origin.y, "Collidee"};
        std::optional<Part> sword;
        // k.sword is present only for SwordAt::Hand poses. Sheathed and dropped poses therefore
        // give no sword part, and for them the blade argument has no effect.
        if (k.sword) {
            // The blade points go in with the sword image, in that image's own pixels.
            sword = Part{kSwordSheet, d_.sheets[kSwordSheet].add(k.sword->image, k.blade_points),
                         k.sword->origin.x, k.sword->origin.y,
                         blade == Blade::Striking ? "Collider" : "NonSolid"};
        }
        // Stains lie on the ground under everything; other extras go over the figure.
        for (const Extra& e : extras)
            if (e.type == "BloodStain") f.images.push_back(part(e));
        if (sword && blade == Blade::Behind) f.images.push_back(*sword);
        f.images.push_back(body);
        if (sword && blade != Blade::Behind) f.images.push_back(*sword);
        for (const Extra& e : extras)
            if (e.type != "BloodStain") f.images.push_back(part(e));
        return f;
    }

private:
    // e.at places the drawing's frame origin relative to the unit, and image.origin places the
    // top-left pixel relative to that origin, so their sum is the top-left relative to the unit.
    // Example: blood_stain(6) at {-12, 42} has origin {-9, -3} and lands at (-21, 39).
    Part part(const Extra& e) {
        const std::size_t idx = d_.sheets[e.sheet].add(e.image.image, e.points);
        return {e.sheet, idx, e.at.x + e.image.origin.x, e.at.y + e.image.origin.y, e.type};
    }
    DataSet& d_;
};

// Blood, drawn by hand as drops of the blood colour.
Cropped blood_spurt() {
    Image img(16, 12);
    const Point drops[] = {{2, 8},  {4, 6}, {5, 4},  {7, 3}, {9, 2},
                           {11, 3}, {8, 6}, {12, 6}, {13, 9}};
    for (const Point& p : drops) img.fill_rect(p.x, p.y, 2, 2, kBlood);
    img.set(6, 5, kBlood);
    img.set(10, 4, kBlood);
    // With origin {-2, -8}, image pixel (2, 8), the lowest drop, sits on the point where the extra
    // is placed.
    return {img, {-2, -8}};  // origin at the wound
}

// A column of blood 2 pixels wide and height pixels tall, with drops beside it. Only drops that
// start above row height are drawn, so blood_fountain(8) keeps five of the eight drops and
// blood_fountain(12) keeps seven.
Cropped blood_fountain(int height) {
    Image img(12, height + 4);
    img.fill_rect(5, 2, 2, height, kBlood);
    const Point drops[] = {{3, 1}, {8, 0}, {2, 4}, {9, 3}, {1, 8}, {10, 7}, {0, 12}, {11, 11}};
    for (const Point& p : drops)
        if (p.y < height) img.fill_rect(p.x, p.y, 1, 2, kBlood);
    // The frame origin is image pixel (6, height + 2), on the column's x and just below its bottom
    // row at height + 1, so the fountain rises from the placement point.
    return {img, {-6, -height - 2}};
}

// The width 2 * rx + 7 leaves three columns on each side of the main pool, and the two lone
// splashes fill the first and last columns, x 0 and x 2 * rx + 6.
Cropped blood_stain(int rx) {
    // An uneven puddle: a wide pool, a smaller one beside it and a few splashes.
    Image img(2 * rx + 7, 7);
    img.ellipse({rx + 3, 3}, rx, 2, kBlood);
    img.ellipse({rx / 2 + 2, 2}, rx / 2, 1, kBlood);
    img.ellipse({rx + rx / 2 + 3, 4}, rx / 3 + 1, 1, kBlood);
    img.line({rx, 3}, {rx + rx / 2, 3}, kLeatherDark);
    img.set(0, 4, kBlood);
    img.set(2 * rx + 6, 2, kBlood);
    img.set(rx + 2, 6, kBlood);
    // The origin is the main pool's centre (rx + 3, 3), so a stain placed at y = kGround centres
    // its pool on the ground line.
    return {img, {-rx - 3, -3}};
}

// These helpers set each extra's sheet and type. Blood and stains share the blood sheet, but only
// "BloodStain" is drawn beneath the figure by Builder::frame. Heads go into the body sheet and
// carry no points.
Extra blood(Cropped c, Point at) { return {kBloodSheet, std::move(c), at, "Blood"}; }
Extra stain(Cropped c, Point at) { return {kBloodSheet, std::move(c), at, "BloodStain"}; }
Extra head(int angle, Point at) { return {kBodySheet, draw_head(angle), at, "NonSolid"}; }
Extra dagger_in_hand(Point at) {
    // The dagger's hilt is its drawing's frame origin, so an extra placed at the hand point puts
    // the hilt in the hand. Throwing poses have no lean or crouch, so the hand's upper-body
    // coordinates equal unit coordinates.
    BladeDrawing d = draw_dagger(-60);
    return {kDaggerSheet, std::move(d.image), at, "NonSolid", std::move(d.points)};
}

Pose idle() { return Pose{}; }

// near and far are the x of the two feet, and the lifts raise those feet. bob lowers the body, or
// raises it when negative, and the sword hand's y is set to 19 + bob.
Pose walk(int near, int far, int near_lift, int far_lift, int bob) {
    Pose p;
    p.front_foot = near;
    p.back_foot = far;
    p.front_lift = near_lift;
    p.back_lift = far_lift;
    p.crouch = bob;
    p.hand = {7, 19 + bob};
    return p;
}

// A default pose with only the sword hand, blade angle and upper-body offsets changed; stance and
// with_shield then adjust its feet or its shield.
Pose arm(Point hand, int angle, int lean = 0, int crouch = 0) {
    Pose p;
    p.hand = hand;
    p.sword_angle = angle;
    p.lean = lean;
    p.crouch = crouch;
    return p;
}

Pose stance(Pose p, int near, int far) {
    p.front_foot = near;
    p.back_foot = far;
    return p;
}

Pose with_shield(Pose p, ShieldAt s) {
    p.shield = s;
    return p;
}

// The sword is dropped, the shield low and the hand lowered. tilt turns the figure about its feet
// (negative falls backwards), and head_on chooses between the helmet and a bloody neck.
Pose fallen(int tilt, bool head_on, int crouch = 0) {
    Pose p;
    p.tilt = tilt;
    p.sword = SwordAt::Dropped;
    p.head = head_on;
    p.crouch = crouch;
    p.shield = ShieldAt::Low;
    p.hand = {4, 22};
    return p;
}

Pose kneeling(bool head_on) {
    // With tilt 0 the figure is neither rotated nor settled, so crouch 8 and the wider feet alone
    // make the kneel.
    Pose p = fallen(0, head_on, 8);
    p.front_foot = 8;
    p.back_foot = -6;
    p.lean = 2;
    return p;
}

// The sheathed sword gives no sword part, so the thrown dagger is added as an extra.
Pose throwing(Point hand) {
    Pose p;
    p.sword = SwordAt::Sheathed;
    p.hand = hand;
    p.shield = ShieldAt::Low;
    return p;
}

}  // namespace

void add_knight(DataSet& d) {
    // The two sheets flagged as weapons are the only ones that receive striking points, from the
    // sword frames and from dagger extras.
    d.sheets[kBodySheet].file = kBodySheet;
    d.sheets[kSwordSheet].file = kSwordSheet;
    d.sheets[kSwordSheet].weapons = true;
    d.sheets[kBloodSheet].file = kBloodSheet;
    d.sheets[kDaggerSheet].file = kDaggerSheet;
    d.sheets[kDaggerSheet].weapons = true;

    Builder b(d);
    AnimationFile a;
    a["idle"].frames = {b.frame(idle())};

    // A four-step walk cycle: the near and far legs pass each other twice.
    const std::vector<Frame> walk_frames{
        b.frame(walk(6, -5, 0, 0, 0)), b.frame(walk(1, 0, 0, 2, -1)), b.frame(walk(-5, 6, 0, 0, 0)),
        b.frame(walk(0, 1, 2, 0, -1))};
    // walk, up and down share the same four frames and therefore the same sheet images.
    a["walk"].frames = walk_frames;
    a["up"].frames = walk_frames;
    a["down"].frames = walk_frames;

    // Wind-up frames leave the blade NonSolid, and only the frames marked Striking make it a
    // Collider. The first frame raises the blade back past the head and draws it behind the body.
    a["swing"].frames = {
        b.frame(arm({-2, 12}, -150, -2), Blade::Behind),
        b.frame(arm({5, 11}, -85, 0)),
        b.frame(stance(arm({12, 17}, -5, 3), 8, -5), Blade::Striking),
        b.frame(stance(arm({11, 21}, 35, 2), 8, -5), Blade::Striking),
    };
    a["back_swing"].frames = {
        b.frame(arm({8, 14}, -30)),
        b.frame(arm({2, 11}, -100, -1)),
        b.frame(stance(arm({-9, 17}, 185, -3), 4, -8), Blade::Striking),
        b.frame(stance(arm({-8, 21}, 150, -2), 4, -8), Blade::Striking),
    };
    // The thrust strikes in its two middle frames and returns towards guard in the fourth.
    a["thrust"].frames = {
        b.frame(arm({-3, 20}, 0, -1, 1)),
        b.frame(stance(arm({13, 21}, 8, 3, 2), 10, -6), Blade::Striking),
        b.frame(stance(arm({15, 22}, 10, 4, 3), 11, -7), Blade::Striking),
        b.frame(arm({7, 20}, -20, 1)),
    };
    // Only the first frame, the low crouch, is harmless; the last three strike.
    a["up_thrust"].frames = {
        b.frame(stance(arm({3, 24}, -20, 0, 4), 7, -6)),
        b.frame(stance(arm({11, 15}, -40, 1, 1), 7, -6), Blade::Striking),
        b.frame(stance(arm({12, 11}, -50, 2), 7, -6), Blade::Striking),
        b.frame(stance(arm({10, 12}, -55, 1), 6, -5), Blade::Striking),
    };
    a["chop"].frames = {
        b.frame(arm({2, 9}, -100, -1)),
        b.frame(arm({2, 5}, -140, -2), Blade::Behind),
        b.frame(stance(arm({12, 14}, -15, 3, 1), 8, -6), Blade::Striking),
        b.frame(stance(arm({13, 22}, 40, 4, 3), 9, -6), Blade::Striking),
    };
    // The dagger leaves the hand at the fifth frame (index 4).
    a["throw_dagger"].frames = {
        b.frame(throwing({5, 20})),
        b.frame(throwing({-6, 11}), Blade::Held, {dagger_in_hand({-6, 11})}),
        b.frame(throwing({-3, 7}), Blade::Held, {dagger_in_hand({-3, 7})}),
        b.frame(throwing({7, 10}), Blade::Held, {dagger_in_hand({7, 10})}),
        b.frame(throwing({13, 14})),
        b.frame(throwing({8, 19})),
    };
    a["block"].frames = {b.frame(with_shield(arm({-1, 18}, -120, 1, 2), ShieldAt::Raised))};
    a["dodge"].frames = {
        b.frame(with_shield(stance(arm({1, 22}, -150, -5, 6), 4, -8), ShieldAt::Low))};
    a["hit"].frames = {
        b.frame(with_shield(arm({4, 16}, -100, -3), ShieldAt::Low)),
        b.frame(with_shield(arm({-2, 13}, -130, -5, 1), ShieldAt::Low), Blade::Held,
                {blood(blood_spurt(), {-2, 17})}),
        b.frame(arm({5, 18}, -70, -2), Blade::Held, {blood(blood_spurt(), {-4, 19})}),
    };
    // A reaction starts late in a step and shows from its second step on: frame 0 of the
    // order is seen only when the recovery is replaced at once.
    a["recovery"].frames = {b.frame(arm({9, 18}, -30, 1)), b.frame(arm({8, 19}, -45))};
    // Frame 0 takes two steps and frame 1 takes one.
    a["recovery"].order = std::vector<int>{0, 0, 1};
    a["death"].frames = {
        b.frame(with_shield(arm({3, 20}, 60, -4, 2), ShieldAt::Low), Blade::Held,
                {blood(blood_spurt(), {-3, 16})}),
        b.frame(kneeling(true), Blade::Held, {blood(blood_spurt(), {-1, 24})}),
        b.frame(fallen(-50, true), Blade::Held, {stain(blood_stain(6), {-12, kGround})}),
        b.frame(fallen(-90, true), Blade::Held, {stain(blood_stain(10), {-18, kGround})}),
    };
    // Each frame pairs a headless pose with blood and the flying head, whose angle and offset grow
    // from frame to frame so that it spins forward and downward.
    a["decapitate"].frames = {
        b.frame(fallen(0, false), Blade::Held,
                {blood(blood_fountain(12), {0, 10}), head(30, {6, -10})}),
        b.frame(kneeling(false), Blade::Held,
                {blood(blood_fountain(8), {2, 18}), head(120, {16, -6})}),
        b.frame(fallen(-50, false), Blade::Held,
                {head(200, {30, 30}), stain(blood_stain(6), {-12, kGround})}),
        b.frame(fallen(-90, false), Blade::Held,
                {head(270, {34, 34}), stain(blood_stain(12), {-20, kGround})}),
    };
    // The same pose and stain as the last death frame.
    a["dead"].frames = {
        b.frame(fallen(-90, true), Blade::Held, {stain(blood_stain(10), {-18, kGround})})};
    // Entrance: a salute with the blade before the visor, then the guard.
    a["entrance"].frames = {b.frame(arm({5, 17}, -90)), b.frame(arm({7, 15}, -80)),
                            b.frame(idle())};
    // The first salute frame lasts three steps, the second two, and the guard one.
    a["entrance"].order = std::vector<int>{0, 0, 0, 1, 1, 2};
    d.animations["knight"] = std::move(a);

    // Walking: four steps a cycle, as many walk frames as steps.
    Steps s;
    // Rows are left, still and right (up, still and down for y_axis), with one entry per walk
    // frame. Steps of 3 and 4 pixels in turn give 14 pixels a cycle across and 10 up or down.
    s.x_axis = {{{-3, 0}, {-4, 0}, {-3, 0}, {-4, 0}},
                {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                {{3, 0}, {4, 0}, {3, 0}, {4, 0}}};
    s.y_axis = {{{0, -2}, {0, -3}, {0, -2}, {0, -3}},
                {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                {{0, 2}, {0, 3}, {0, 2}, {0, 3}}};
    d.movement["knight"] = s;
    // The keys name the attack animations defined above.
    d.damage["knight"] = {{"back_swing", 3},   {"chop", 4},   {"swing", 5},
                          {"throw_dagger", 2}, {"thrust", 6}, {"up_thrust", 4}};
}

void add_dagger(DataSet& d) {
    // Angle 0 draws the dagger level, pointing forward.
    const BladeDrawing fly = draw_dagger(0);
    // This repeats the settings that add_knight makes, so the dagger sheet is set up whichever
    // function runs first.
    Sheet& sheet = d.sheets[kDaggerSheet];
    sheet.file = kDaggerSheet;
    sheet.weapons = true;
    // The fly frame's Part uses the index that add returns.
    const std::size_t idx = sheet.add(fly.image.image, fly.points);
    AnimationFile a;
    a["fly"].frames = {Frame{
        {Part{kDaggerSheet, idx, fly.image.origin.x - 5, fly.image.origin.y + 18, "Collider"}}}};
    d.animations["dagger"] = std::move(a);
}

}  // namespace sample_data
