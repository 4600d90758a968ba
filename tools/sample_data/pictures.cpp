// The full-screen pictures: the encounter background, the title screen and the four
// scenery sheets laid out as 10 x 10 grids of 32 x 25 cells.
#include <functional>
#include <utility>

#include "sample_data/dataset.hpp"
#include "sample_data/palette.hpp"
#include "sample_data/scenery.hpp"

namespace sample_data {

namespace {

using Painter = std::function<void(Image&, Rng&)>;

// Fills the 80 cells that lie within the picture (rows 0 to 7), row by row.
Picture sheet(const std::string& file, const Palette& palette,
              const std::vector<std::vector<Painter>>& rows, std::uint32_t seed) {
    Picture pic{file, palette, Image(320, 200)};
    Rng rng(seed);
    for (std::size_t r = 0; r < rows.size() && r < 8; ++r)
        for (int c = 0; c < 10; ++c) {
            const Painter& paint = rows[r][static_cast<std::size_t>(c) % rows[r].size()];
            Image cell(kCellW, kCellH);
            paint(cell, rng);
            pic.pixels.blit(cell, c * kCellW, static_cast<int>(r) * kCellH);
        }
    return pic;
}

// A 2 x 2 ordered dither between two colours; `level` 0 to 4 picks how much of `b`.
std::uint8_t dither(int x, int y, int level, std::uint8_t a, std::uint8_t b) {
    static constexpr int kOrder[2][2] = {{0, 2}, {3, 1}};
    return kOrder[y & 1][x & 1] < level ? b : a;
}

Picture encounter_background() {
    Picture pic{"wab1.piv", kMeadow, Image(320, 200)};
    Image& img = pic.pixels;
    Rng rng(7);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint8_t c;
            if (y < 40)
                c = dither(x, y, y / 10, kSky, kSky);
            else if (y < 60)
                c = dither(x, y, (y - 40) / 5, kSky, kSteelLight);
            else
                c = dither(x, y, y < 100 ? 1 : (y < 150 ? 2 : 3), kGreen, kGreenDark);
            img.set(x, y, c);
        }
    // Clouds, far hills and a dark wood along the horizon.
    for (int i = 0; i < 6; ++i) {
        const Point c{rng.between(10, 310), rng.between(8, 30)};
        const int rx = rng.between(14, 26);
        const int ry = rng.between(3, 5);
        img.ellipse(c, rx, ry, kWhite);
        img.ellipse({c.x + 6, c.y - 2}, rng.between(6, 10), 3, kWhite);
    }
    std::vector<Point> hills{{0, 200}, {0, 56}};
    for (int x = 0; x <= 320; x += 20) hills.push_back({x, 50 + rng.between(0, 10)});
    hills.push_back({320, 200});
    img.polygon(hills, kSteelLight);
    for (int y = 60; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (img.at(x, y) == kSteelLight)
                img.set(x, y, dither(x, y, y < 100 ? 1 : 2, kGreen, kGreenDark));
    for (int x = -4; x < 330; x += 7) img.ellipse({x, 62 + rng.between(-2, 2)}, 6, 5, kGreenDark);
    for (int x = 0; x < 320; ++x) img.set(x, 67, kGreenDark);
    // Tufts of grass over the field.
    for (int i = 0; i < 260; ++i) {
        const int x = rng.between(0, 318), y = rng.between(72, 198);
        img.set(x, y, kGreenDark);
        img.set(x + 1, y - 1, kGreenDark);
        if (rng.below(12) == 0) img.set(x, y - 2, rng.below(2) ? kGold : kWhite);
    }
    return pic;
}

Picture title_screen() {
    Picture pic{"title.piv", kNight, Image(320, 200)};
    Image& img = pic.pixels;
    Rng rng(11);
    img.fill_rect(0, 0, 320, 200, kSky);
    for (int i = 0; i < 90; ++i) {
        const Point star{rng.between(0, 319), rng.between(0, 110)};
        img.set(star.x, star.y, rng.below(3) ? kSteelLight : kWhite);
    }
    img.disc({268, 34}, 12, kSteelLight);
    img.disc({272, 31}, 11, kSky);  // a crescent moon
    // The hill and the castle on it, dark against the sky.
    img.polygon({{0, 200}, {0, 120}, {60, 104}, {120, 98}, {180, 110}, {320, 124}, {320, 200}},
                kGreenDark);
    img.fill_rect(40, 70, 70, 36, kInk);
    for (int x = 40; x < 110; x += 8) img.fill_rect(x, 66, 5, 4, kInk);
    img.fill_rect(30, 50, 16, 56, kInk);
    img.fill_rect(100, 44, 18, 62, kInk);
    for (int x = 30; x < 46; x += 5) img.fill_rect(x, 46, 3, 4, kInk);
    for (int x = 100; x < 118; x += 5) img.fill_rect(x, 40, 3, 4, kInk);
    img.fill_rect(106, 60, 3, 5, kGold);
    img.fill_rect(36, 64, 3, 5, kGold);
    // The fen: still water with the sky's light in it.
    for (int y = 150; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            img.set(x, y, dither(x, y, (y - 150) / 12, kGreen, kGreenDark));
    for (int i = 0; i < 40; ++i) {
        const int x = rng.between(0, 300), y = rng.between(152, 196);
        img.line({x, y}, {x + rng.between(4, 14), y}, kSky);
    }
    // The board behind the menu rows, its gold frame on rows kTop and kBottom inside an ink
    // border of two pixels: from above the first row's label (y 83) to below the last one's
    // ("Credits" at y 170, whose glyphs reach down to y 186), and clear of the line of help
    // under it (y 191).
    constexpr int kTop = 76;
    constexpr int kBottom = 188;
    img.fill_rect(58, kTop - 2, 204, kBottom - kTop + 5, kInk);
    img.fill_rect(60, kTop, 200, kBottom - kTop + 1, kLeatherDark);
    img.line({60, kTop}, {259, kTop}, kGold);
    img.line({60, kBottom}, {259, kBottom}, kGold);
    img.line({60, kTop}, {60, kBottom}, kGold);
    img.line({259, kTop}, {259, kBottom}, kGold);
    for (int y = kTop + 4; y < kBottom - 1; y += 6) img.line({62, y}, {257, y}, kLeather);
    return pic;
}

}  // namespace

void add_pictures(DataSet& d) {
    d.pictures["wab1"] = encounter_background();
    d.pictures["title"] = title_screen();
    d.menu_background = "title";

    d.pictures["fo1"] = sheet("fo1.piv", kMeadow,
                              {{paint_crown},
                               {paint_trunk},
                               {paint_tree},
                               {paint_bush},
                               {paint_rock},
                               {paint_flowers},
                               {paint_stump},
                               {paint_tree, paint_bush}},
                              101);
    d.pictures["sw1"] = sheet("sw1.piv", kSwamp,
                              {{paint_reeds},
                               {paint_pool},
                               {paint_dead_tree},
                               {paint_bush},
                               {paint_reeds, paint_pool},
                               {paint_stump},
                               {paint_rock},
                               {paint_flowers}},
                              202);
    d.pictures["wa1"] = sheet("wa1.piv", kWaste,
                              {{paint_rock},
                               {paint_column},
                               {paint_wall},
                               {paint_bones},
                               {paint_dead_tree},
                               {paint_rock, paint_bones},
                               {paint_column, paint_wall},
                               {paint_stump}},
                              303);
    d.pictures["fo2"] = sheet("fo2.piv", kStone,
                              {{paint_grave},
                               {paint_fence},
                               {paint_column},
                               {paint_wall},
                               {paint_rock},
                               {paint_bush},
                               {paint_bones},
                               {paint_grave, paint_fence}},
                              404);
}

}  // namespace sample_data
