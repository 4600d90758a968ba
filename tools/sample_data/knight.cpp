#include "sample_data/knight.hpp"

#include <cmath>

namespace sample_data {

namespace {

// Canvas on which a figure is drawn; the frame's origin sits at (kOx, kOy).
constexpr int kCanvasW = 128;
constexpr int kCanvasH = 96;
constexpr int kOx = 64;
constexpr int kOy = 24;

Point at(int x, int y) { return {x + kOx, y + kOy}; }
Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// A vector of the given length in the direction `angle` (degrees, y down).
Point polar(int angle, int length) {
    const double r = angle * 3.14159265358979323846 / 180.0;
    return {static_cast<int>(std::lround(std::cos(r) * length)),
            static_cast<int>(std::lround(std::sin(r) * length))};
}

// A limb: a dark stroke under a lighter one, so limbs stand out against the body.
void limb(Image& img, Point a, Point b, std::uint8_t c, int thickness) {
    img.line(a, b, kInk, thickness + 2);
    img.line(a, b, c, thickness);
}

void leg(Image& img, Point hip, Point foot, int bend, std::uint8_t c) {
    const Point knee{(hip.x + foot.x) / 2 + bend, (hip.y + foot.y) / 2};
    limb(img, hip, knee, c, 3);
    limb(img, knee, foot, c, 3);
    img.fill_rect(foot.x - 1, foot.y - 1, 5, 2, kLeatherDark);  // boot, toe forward
}

void shield(Image& img, Point c) {
    // A heater shield seen from the side: the team colour, a light rim and a gold cross.
    const std::vector<Point> shape{{c.x - 4, c.y - 7},
                                   {c.x + 5, c.y - 7},
                                   {c.x + 5, c.y + 2},
                                   {c.x + 1, c.y + 7},
                                   {c.x - 4, c.y + 2}};
    img.polygon(shape, kInk);
    const std::vector<Point> field{{c.x - 3, c.y - 6},
                                   {c.x + 4, c.y - 6},
                                   {c.x + 4, c.y + 2},
                                   {c.x + 1, c.y + 5},
                                   {c.x - 3, c.y + 2}};
    img.polygon(field, kTeam);
    img.line({c.x - 3, c.y - 6}, {c.x + 4, c.y - 6}, kTeamLight);
    img.line({c.x - 3, c.y - 6}, {c.x - 3, c.y + 2}, kTeamLight);
    img.line({c.x + 4, c.y - 5}, {c.x + 4, c.y + 2}, kTeamDark);
    img.line({c.x + 1, c.y - 5}, {c.x + 1, c.y + 4}, kGold);  // the cross
    img.line({c.x - 2, c.y - 2}, {c.x + 3, c.y - 2}, kGold);
}

void helmet(Image& img, Point top) {
    // Great helm: a rounded crown on a flat-sided pot, the visor slit facing forward.
    img.ellipse({top.x, top.y + 5}, 5, 5, kInk);
    img.fill_rect(top.x - 5, top.y + 5, 11, 8, kInk);
    img.ellipse({top.x, top.y + 5}, 4, 4, kSteel);
    img.fill_rect(top.x - 4, top.y + 5, 9, 7, kSteel);
    img.line({top.x - 3, top.y + 3}, {top.x - 3, top.y + 10}, kSteelLight);
    img.line({top.x - 2, top.y + 2}, {top.x, top.y + 1}, kWhite);
    img.line({top.x + 1, top.y + 11}, {top.x + 4, top.y + 11}, kSteelDark);
    img.line({top.x + 1, top.y + 6}, {top.x + 5, top.y + 6}, kInk);  // visor slit
    img.set(top.x + 3, top.y + 8, kInk);
    img.set(top.x + 3, top.y + 9, kInk);
    // The plume, in the team colour, sweeping back from the crown.
    img.line({top.x, top.y - 1}, {top.x - 4, top.y - 2}, kTeamLight, 2);
    img.line({top.x - 4, top.y - 1}, {top.x - 7, top.y + 3}, kTeam, 2);
    img.set(top.x - 8, top.y + 5, kTeamDark);
    img.set(top.x - 7, top.y + 5, kTeamDark);
}

Image rotate(const Image& src, Point pivot, int angle) {
    if (angle == 0) return src;
    const double r = -angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    Image out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            // Where this destination pixel comes from, turned back about the pivot.
            const double dx = x - pivot.x, dy = y - pivot.y;
            const int sx = static_cast<int>(std::lround(pivot.x + dx * c - dy * s));
            const int sy = static_cast<int>(std::lround(pivot.y + dx * s + dy * c));
            out.set(x, y, src.at(sx, sy));
        }
    return out;
}

// Moves a fallen figure up or down so that it lies on the ground.
Image settle(const Image& img) {
    int lowest = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.at(x, y) != kClear) lowest = y;
    const int shift = lowest < 0 ? 0 : kOy + kGround - lowest;
    Image out(img.width(), img.height());
    out.blit(img, 0, shift);
    return out;
}

// Crops a body so that its width is a multiple of 16, the spare columns behind the
// figure: sprite rows are padded to 16 pixels on the right, and padding in front of a
// knight would make its body box reach further than it shows.
Cropped crop_to_front(const Image& img) {
    Cropped c = crop(img, kOx, kOy);
    const int padded = (c.image.width() + 15) & ~15;
    const int extra = padded - c.image.width();
    if (extra == 0) return c;
    Image wide(padded, c.image.height());
    wide.blit(c.image, extra, 0);
    return {std::move(wide), {c.origin.x - extra, c.origin.y}};
}

struct Sword {
    Image image{kCanvasW, kCanvasH};
    std::vector<Point> points;  // canvas pixels
};

Sword sword_at(Point hand, int angle, int length) {
    Sword s;
    const Point tip = add(hand, polar(angle, length));
    const Point base = add(hand, polar(angle, 3));
    const Point pommel = add(hand, polar(angle, -3));
    s.image.line(base, tip, kSteelLight, 2);
    s.image.line(add(base, polar(angle, 1)), tip, kWhite);
    s.image.line(hand, pommel, kLeatherDark, 2);
    s.image.line(add(base, polar(angle + 90, 3)), add(base, polar(angle - 90, 3)), kGold);
    s.image.outline(kInk);
    for (int d = 5; d <= length; d += 2) s.points.push_back(add(hand, polar(angle, d)));
    return s;
}

}  // namespace

KnightDrawing draw_knight(const Pose& p) {
    Image img(kCanvasW, kCanvasH);
    const Point up{p.lean, p.crouch};  // offset of the upper body
    const Point hip = at(p.lean / 2, 26 + p.crouch);
    const int bend = 1 + p.crouch / 2;

    leg(img, {hip.x - 1, hip.y}, at(p.back_foot, kGround - p.back_lift), bend, kSteelDark);
    const Point shield_centre = [&] {
        switch (p.shield) {
            case ShieldAt::Raised:
                return at(up.x + 8, up.y + 12);
            case ShieldAt::Low:
                return at(up.x + 2, up.y + 28);
            case ShieldAt::Guard:
                break;
        }
        return at(up.x + 7, up.y + 20);
    }();
    limb(img, at(up.x - 2, up.y + 14), shield_centre, kSteelDark, 3);  // far arm
    leg(img, {hip.x + 1, hip.y}, at(p.front_foot, kGround - p.front_lift), bend, kSteel);

    // Surcoat in the team colour over mail, belted at the waist.
    const std::vector<Point> coat{at(up.x - 5, up.y + 12),
                                  at(up.x + 5, up.y + 12),
                                  {hip.x + 6, hip.y + 2},
                                  {hip.x - 6, hip.y + 2}};
    img.polygon(coat, kInk);
    const std::vector<Point> coat_in{at(up.x - 4, up.y + 13),
                                     at(up.x + 4, up.y + 13),
                                     {hip.x + 5, hip.y + 1},
                                     {hip.x - 5, hip.y + 1}};
    img.polygon(coat_in, kTeam);
    img.line(at(up.x - 4, up.y + 13), {hip.x - 5, hip.y + 1}, kTeamDark);
    img.line(at(up.x + 2, up.y + 14), at(up.x + 3, up.y + 19), kTeamLight);
    img.line({hip.x - 5, hip.y - 2}, {hip.x + 5, hip.y - 2}, kLeather);
    img.set(hip.x + 2, hip.y - 2, kGold);

    if (p.sword == SwordAt::Sheathed) {
        img.line({hip.x - 2, hip.y - 2}, {hip.x - 10, hip.y + 9}, kLeatherDark, 2);
        img.line({hip.x - 1, hip.y - 4}, {hip.x - 3, hip.y - 1}, kGold);
    }
    if (p.head) {
        helmet(img, at(up.x, up.y));
    } else {
        img.ellipse(at(up.x, up.y + 11), 3, 1, kBlood);  // the neck where the head was
    }
    shield(img, shield_centre);
    const Point shoulder = at(up.x + 1, up.y + 14);
    const Point hand = at(up.x + p.hand.x, up.y + p.hand.y);
    const Point elbow{(shoulder.x + hand.x) / 2, (shoulder.y + hand.y) / 2 + 2};
    limb(img, shoulder, elbow, kSteel, 3);
    limb(img, elbow, hand, kSteel, 3);
    img.disc(hand, 1, kLeather);

    KnightDrawing out;
    if (p.tilt != 0) img = settle(rotate(img, at(0, kGround), p.tilt));
    if (p.sword == SwordAt::Dropped) {
        const int side = p.tilt < 0 ? 1 : -1;  // away from where the body lies
        Sword s = sword_at(at(side * 6, kGround), side > 0 ? 0 : 180, 17);
        img.blit(s.image, 0, 0);
    }
    img.outline(kInk);
    out.body = crop_to_front(img);

    if (p.sword == SwordAt::Hand) {
        Sword s = sword_at(hand, p.sword_angle, p.sword_length);
        Cropped c = crop(s.image, kOx, kOy);
        for (const Point& pt : s.points)
            out.blade_points.push_back({pt.x - kOx - c.origin.x, pt.y - kOy - c.origin.y});
        out.sword = std::move(c);
    }
    return out;
}

Cropped draw_head(int angle) {
    Image img(kCanvasW, kCanvasH);
    helmet(img, at(0, 0));
    img = rotate(img, at(0, 6), angle);
    img.outline(kInk);
    return crop(img, kOx, kOy);
}

BladeDrawing draw_dagger(int angle) {
    Image img(kCanvasW, kCanvasH);
    const Point hilt = at(0, 0);
    const Point tip = add(hilt, polar(angle, 10));
    img.line(add(hilt, polar(angle, 2)), tip, kSteelLight, 2);
    img.line(add(hilt, polar(angle, 3)), tip, kWhite);
    img.line(add(hilt, polar(angle, -2)), hilt, kLeatherDark, 2);
    img.line(add(hilt, polar(angle + 90, 2)), add(hilt, polar(angle - 90, 2)), kGold);
    img.outline(kInk);
    BladeDrawing out;
    out.image = crop(img, kOx, kOy);
    for (int d = 4; d <= 10; d += 2) {
        const Point pt = add(hilt, polar(angle, d));
        out.points.push_back({pt.x - kOx - out.image.origin.x, pt.y - kOy - out.image.origin.y});
    }
    return out;
}

}  // namespace sample_data
