/*
 * Paints each scenery piece into an empty 32 x 25 cell with shapes of the image's drawing calls,
 * varying sizes and details through the shared Rng. Every painter ends with finish, so the ink
 * outline goes around everything drawn before it; only paint_crown draws after that. The painters
 * draw from one Rng in turn, so adding or removing a draw in one painter shifts the details of
 * every piece painted after it.
 */
#include "sample_data/scenery.hpp"

namespace sample_data {

namespace {

// Leaves: overlapping blobs in two greens with light flecks.
void foliage(Image& img, Point c, int rx, int ry, Rng& rng) {
    // The dark base comes first so that the lighter blobs sit on it and its rim stays dark. The
    // blobs' y offset reaches ry/3 downward but ry/2 upward, so the light green gathers toward the
    // top.
    img.ellipse(c, rx, ry, kGreenDark);
    for (int i = 0; i < 6; ++i) {
        const Point p{c.x + rng.between(-rx / 2, rx / 2), c.y + rng.between(-ry / 2, ry / 3)};
        img.ellipse(p, rx / 2, ry / 2, kGreen);
    }
    // One speck per unit of rx: a light green pixel turns dark, and the light green pixel above it
    // turns sky one time in three. Pixels of any other colour are left alone.
    for (int i = 0; i < rx; ++i) {
        const int x = c.x + rng.between(-rx + 2, rx - 2), y = c.y + rng.between(-ry + 2, ry - 2);
        if (img.at(x, y) == kGreen) img.set(x, y, kGreenDark);
        if (img.at(x, y - 1) == kGreen && rng.below(3) == 0) img.set(x, y - 1, kSky);
    }
}

// Drawn last so that the outline takes in every shape painted before it.
void finish(Image& img) { img.outline(kInk); }

}  // namespace

void paint_crown(Image& img, Rng& rng) {
    // With ry 10 around y 15 the foliage spans rows 5 to 25, so it is cut off at the cell's bottom
    // row 24.
    foliage(img, {16, 15}, 13, 10, rng);
    // The trunk stub covers x 14 to 17, the same columns as paint_trunk's trunk, so the two line
    // up when the trunk's cell is placed one cell height lower.
    img.fill_rect(14, 22, 4, 3, kLeatherDark);
    finish(img);
    // The trunk continues in the cell below: keep the bottom edge open.
    for (int x = 13; x <= 18; ++x) img.set(x, 24, img.at(x, 23) == kInk ? kInk : kLeatherDark);
}

void paint_trunk(Image& img, Rng& rng) {
    // The trunk starts at row 0, so it meets the crown's stub at the cell border.
    img.fill_rect(14, 0, 4, 20, kLeatherDark);
    img.line({15, 0}, {15, 19}, kLeather);
    img.polygon({{10, 22}, {13, 17}, {18, 17}, {22, 22}}, kLeatherDark);
    img.set(16, rng.between(6, 12), kInk);
    img.ellipse({16, 23}, 8, 1, kGreenDark);
    finish(img);
}

void paint_tree(Image& img, Rng& rng) {
    img.fill_rect(15, 12, 3, 11, kLeatherDark);
    img.line({16, 12}, {16, 22}, kLeather);
    foliage(img, {16, 9}, rng.between(8, 10), rng.between(7, 8), rng);
    finish(img);
}

void paint_bush(Image& img, Rng& rng) {
    foliage(img, {16, 17}, rng.between(9, 12), rng.between(5, 6), rng);
    if (rng.below(2) == 0)
        for (int i = 0; i < 4; ++i) img.set(rng.between(9, 23), rng.between(14, 19), kBlood);
    finish(img);
}

void paint_rock(Image& img, Rng& rng) {
    // For example w 10 and h 6 give the outline (6,23), (8,17), (16,14), (23,17), (26,23).
    const int w = rng.between(7, 12), h = rng.between(5, 9);
    const std::vector<Point> shape{
        {16 - w, 23}, {16 - w + 2, 23 - h}, {16, 22 - h - 2}, {16 + w - 3, 23 - h}, {16 + w, 23}};
    img.polygon(shape, kSteel);
    img.line({16 - w + 2, 23 - h}, {16, 22 - h - 2}, kSteelLight);
    img.line({16, 22 - h - 2}, {16 + 1, 23}, kSteelDark);
    // Shades the right side; its width w - 3 is at least 4, since w is at least 7.
    img.fill_rect(16 + 2, 23 - h / 2, w - 3, h / 2, kSteelDark);
    finish(img);
}

void paint_flowers(Image& img, Rng& rng) {
    const std::uint8_t petals[] = {kGold, kBlood, kWhite};
    for (int i = 0; i < 7; ++i) {
        const int x = rng.between(4, 27), top = rng.between(12, 19);
        img.line({x, top}, {x, 23}, kGreen);
        img.set(x, top - 1, petals[rng.below(3)]);
    }
    img.ellipse({16, 23}, 12, 1, kGreenDark);
    finish(img);
}

void paint_stump(Image& img, Rng& rng) {
    img.fill_rect(10, 15, 12, 8, kLeatherDark);
    img.ellipse({16, 15}, 6, 2, kLeather);
    img.ellipse({16, 15}, 3, 1, kGold);
    img.line({11, 17}, {11, 22}, kLeather);
    if (rng.below(2) == 0) img.line({22, 21}, {28, 23}, kLeatherDark, 2);  // a root
    finish(img);
}

void paint_reeds(Image& img, Rng& rng) {
    for (int i = 0; i < 8; ++i) {
        const int x = rng.between(5, 26), top = rng.between(3, 12);
        const int lean = rng.between(-2, 2);
        img.line({x + lean, top}, {x, 23}, i % 2 ? kGold : kGreen);
        if (rng.below(2) == 0) img.fill_rect(x + lean, top, 2, 4, kLeatherDark);  // cattail
    }
    img.ellipse({16, 23}, 12, 1, kGreenDark);
    finish(img);
}

void paint_pool(Image& img, Rng& rng) {
    const int rx = rng.between(10, 14);
    img.ellipse({16, 17}, rx, 5, kGreenDark);
    img.ellipse({16, 17}, rx - 2, 3, kSky);
    img.line({16 - rx / 2, 16}, {16 - rx / 2 + 4, 16}, kWhite);
    img.set(16 + rx / 3, 18, kWhite);
    finish(img);
}

void paint_dead_tree(Image& img, Rng& rng) {
    img.line({16, 23}, {16, 6}, kLeatherDark, 3);
    img.line({16, 12}, {8, rng.between(3, 6)}, kLeatherDark, 2);
    img.line({16, 9}, {24, rng.between(2, 5)}, kLeatherDark, 2);
    img.line({10, 6}, {7, 1}, kLeatherDark);
    img.line({16, 6}, {17, 0}, kLeatherDark);
    img.line({15, 23}, {15, 10}, kLeather);
    finish(img);
}

void paint_column(Image& img, Rng& rng) {
    const int top = rng.between(3, 10);
    // The shaft ends at row 21, where the wider base begins.
    img.fill_rect(11, top, 10, 22 - top, kTeam);
    img.fill_rect(9, 21, 14, 3, kTeamDark);
    img.line({12, top}, {12, 20}, kTeamLight);
    img.line({18, top}, {18, 20}, kTeamDark);
    // A jagged cap over the shaft's top gives the broken end.
    img.polygon(
        {{11, top}, {14, top - 2}, {17, top + 1}, {21, top - 1}, {21, top + 1}, {11, top + 1}},
        kTeam);
    img.line({15, top + 5}, {17, top + 9}, kInk);  // a crack
    finish(img);
}

void paint_wall(Image& img, Rng& rng) {
    for (int row = 0; row < 4; ++row) {
        // Higher rows are narrower by a random 2 to 5 per row: with 4, row 2 is 18 wide at y 10,
        // with bricks at x 3, 10 and 17.
        const int width = 26 - row * rng.between(2, 5);
        const int y = 20 - row * 5;
        // Odd rows start 3 further right, so their joints fall between those of the rows below.
        for (int x = 3 + (row % 2) * 3; x < 3 + width; x += 7) {
            img.fill_rect(x, y, 6, 4, row % 2 ? kTeam : kTeamLight);
            img.line({x, y + 3}, {x + 5, y + 3}, kTeamDark);
        }
    }
    finish(img);
}

void paint_bones(Image& img, Rng& rng) {
    img.ellipse({12, 18}, 4, 3, kSteelLight);  // skull
    img.fill_rect(10, 18, 2, 2, kInk);
    img.fill_rect(13, 18, 2, 2, kInk);
    img.fill_rect(10, 21, 5, 2, kSteelLight);
    img.line({18, 22}, {27, rng.between(18, 21)}, kWhite, 2);
    img.line({20, 17}, {25, 23}, kSteelLight, 2);
    finish(img);
}

void paint_grave(Image& img, Rng& rng) {
    const int h = rng.between(10, 14);
    img.fill_rect(11, 23 - h, 10, h, kSteel);
    img.ellipse({16, 23 - h}, 5, 3, kSteel);
    // Together with the next line this cuts a cross into the stone: for h 12 the upright runs from
    // y 13 to 16 and the bar lies at y 15.
    img.line({16, 25 - h}, {16, 20 - h / 3}, kSteelDark);
    img.line({14, 27 - h}, {18, 27 - h}, kSteelDark);
    img.line({11, 23 - h}, {11, 22}, kSteelLight);
    img.ellipse({16, 23}, 9, 1, kGreenDark);
    finish(img);
}

void paint_fence(Image& img, Rng& rng) {
    // Posts at x 3, 12 and 21, each starting 0 to 2 rows lower than row 8.
    for (int x = 3; x < 30; x += 9) img.fill_rect(x, 8 + rng.below(3), 3, 15, kLeatherDark);
    img.line({2, 12}, {30, 13}, kLeather, 2);
    img.line({2, 18}, {30, 18}, kLeather, 2);
    finish(img);
}

}  // namespace sample_data
