/*
 * Draws PNG contact sheets for checking a generated data set by eye. They cover the knight and
 * dagger animation frames with their hit rectangles, the knights in each team colour, both fonts,
 * the menu as laid out, each picture, each terrain with knights in its lanes, and each non-font
 * sprite sheet. Each *_sheet function builds its own Canvas, draws source pixels enlarged by a
 * fixed scale and writes one file. write_preview calls them all for one directory. Sheets,
 * animations and pictures are looked up with at(), so a missing name throws std::out_of_range.
 */
#include "sample_data/preview.hpp"

#include <fmt/format.h>

#include "sample_data/knight.hpp"
#include "sample_data/palette.hpp"
#include "sample_data/png.hpp"

namespace sample_data {

namespace {

constexpr Rgba kBackdrop = 0x505860FFu;
constexpr Rgba kCellBack = 0x8A9A8AFFu;
constexpr Rgba kLabel = 0xFFFFFFFFu;

// The glyph a character draws, as the program's glyph table gives it.
std::size_t glyph_of(char ch) {
    // The cast keeps bytes above 127 from going negative. Letters, digits and the listed signs map
    // to fixed indices, for example 'c' to 28 and '5' to 57. Anything else gets 69.
    const int c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') return static_cast<std::size_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<std::size_t>(26 + c - 'a');
    if (c >= '0' && c <= '9') return static_cast<std::size_t>(52 + c - '0');
    switch (c) {
        case '!':
            return 62;
        case '.':
            return 64;
        case ',':
            return 65;
        case '#':
            return 66;
        case '$':
            return 67;
        case '%':
            return 68;
        case '\'':
            return 70;
        case '/':
        case '\\':
            return 71;
        case 127:
            return 48;
        default:
            return 69;
    }
}

// Lays a text out as the menus do: each glyph advances by its width, 3 less when bordered.
int draw_text(Canvas& c, const Sheet& font, const Palette& pal, const std::string& s, int x, int y,
              int scale, bool bordered) {
    // x advances in canvas pixels, so the returned x is where a following text would start.
    for (char ch : s) {
        const Image& g = font.images[glyph_of(ch)].image;
        c.draw(g, pal, x, y, scale);
        // Bordered glyphs advance three source pixels less than their width, so neighbours overlap
        // by their border.
        x += (g.width() - (bordered ? 3 : 0)) * scale;
    }
    return x;
}

int text_width(const Sheet& font, const std::string& s, bool bordered) {
    int w = 0;
    // Measured in unscaled source pixels, the same units menu_sheet centres in.
    for (char ch : s) w += font.images[glyph_of(ch)].image.width() - (bordered ? 3 : 0);
    return w;
}

void label(Canvas& c, const DataSet& d, const std::string& s, int x, int y, int scale = 2) {
    // Only the kWhite index is white. Other non-zero indices draw black, and index 0 stays
    // transparent.
    Palette white(16, 0x000);
    white[kWhite] = 0xFFF;
    draw_text(c, d.sheets.at("small.f"), white, s, x, y, scale, false);
    (void)kLabel;
}

Palette knight_palette(const std::string& name) {
    // Starts from the meadow palette and forces the kTroggSpear entries onto it. It then puts the
    // team's dark, middle and light words into 6 to 8; for "red_knight" these are 0x511, 0x922 and
    // 0xE55.
    Palette p = kMeadow;
    for (const auto& [i, w] : kTroggSpear) p[static_cast<std::size_t>(i)] = w;
    const Palette& team = kKnightColours.at(name);
    for (std::size_t i = 0; i < 3; ++i) p[6 + i] = team[i];
    return p;
}

Rgba outline_colour(const std::string& type) {
    if (type == "Collidee") return 0x30E030FFu;
    if (type == "Collider") return 0xFF3030FFu;
    if (type == "Blood") return 0xFF40FFFFu;
    if (type == "BloodStain") return 0x9040FFFFu;
    // 0 means no outline for this part type; draw_frame skips it.
    return 0u;
}

// One animation frame at (x, y) = the unit's position, `scale` times enlarged.
void draw_frame(Canvas& c, const DataSet& d, const Frame& f, const Palette& pal, int x, int y,
                int scale, bool outlines) {
    // Every part is drawn before any outline, so later parts cannot cover the rectangles.
    for (const Part& p : f.images) {
        const Image& img = d.sheets.at(p.sheet).images.at(p.image).image;
        c.draw(img, pal, x + p.x * scale, y + p.y * scale, scale);
    }
    if (!outlines) return;
    for (const Part& p : f.images) {
        const SheetImage& si = d.sheets.at(p.sheet).images.at(p.image);
        const Rgba col = outline_colour(p.type);
        if (col == 0u) continue;
        // The program's rectangle of a part is as wide as the image padded to 16 pixels.
        const int padded = (si.image.width() + 15) & ~15;
        c.frame_rect(x + p.x * scale, y + p.y * scale, padded * scale, si.image.height() * scale,
                     col);
        if (p.type == "Collider" && si.points)
            for (const Point& pt : *si.points)
                c.fill_rect(x + (p.x + pt.x) * scale + scale / 2 - 1,
                            y + (p.y + pt.y) * scale + scale / 2 - 1, 2, 2, 0xFFFF00FFu);
    }
    // A seven-pixel white cross centred on the unit's origin.
    c.fill_rect(x - 3, y, 7, 1, 0xFFFFFFFFu);  // the unit's position
    c.fill_rect(x, y - 3, 1, 7, 0xFFFFFFFFu);
}

bool animations_sheet(const DataSet& d, const std::string& kind, const std::string& path) {
    const AnimationFile& anims = d.animations.at(kind);
    constexpr int kScale = 3, kCellW = 76 * kScale, kCellH = 66 * kScale, kLabelW = 150;
    // Starting at 1 keeps the canvas at least one cell wide even if every animation has no frames.
    std::size_t most = 1;
    for (const auto& [name, a] : anims) most = std::max(most, a.frames.size());
    // One row per animation, each 4 pixels taller than a cell, and one column per frame after a
    // label strip.
    Canvas c(kLabelW + static_cast<int>(most) * (kCellW + 4),
             static_cast<int>(anims.size()) * (kCellH + 4), kBackdrop);
    const Palette pal = kind == "knight" ? knight_palette("blue_knight") : kMeadow;
    int row = 0;
    for (const auto& [name, a] : anims) {
        const int y0 = row * (kCellH + 4);
        label(c, d, name, 4, y0 + 8);
        if (a.order) {
            std::string o = "order";
            for (int i : *a.order) o += " " + std::to_string(i);
            label(c, d, o, 4, y0 + 30, 1);
        }
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            const int x0 = kLabelW + static_cast<int>(i) * (kCellW + 4);
            c.fill_rect(x0, y0, kCellW, kCellH, kCellBack);
            // The unit's origin sits 36 source pixels right of and 14 below the cell's corner. The
            // green line marks kGround below that origin.
            const int ox = x0 + 36 * kScale, oy = y0 + 14 * kScale;
            c.fill_rect(x0, oy + kGround * kScale, kCellW, 1, 0x406040FFu);
            draw_frame(c, d, a.frames[i], pal, ox, oy, kScale, true);
            label(c, d, std::to_string(i), x0 + 3, y0 + 3, 1);
        }
        ++row;
    }
    return c.write_png(path);
}

bool knights_sheet(const DataSet& d, const std::string& path) {
    // Every knight's colours, facing right and facing left.
    constexpr int kScale = 4;
    // Room for five knights, each 80 source pixels wide: 40 facing right and 40 facing left.
    Canvas c(5 * 2 * 40 * kScale, 70 * kScale, kCellBack);
    const Frame& idle = d.animations.at("knight").at("idle").frames.at(0);
    int i = 0;
    // kKnightColours is a std::map, so the knights appear in alphabetical order of name.
    for (const auto& [name, colours] : kKnightColours) {
        const Palette pal = knight_palette(name);
        const int x = (i * 80 + 20) * kScale;
        draw_frame(c, d, idle, pal, x, 10 * kScale, kScale, false);
        for (const Part& p : idle.images) {
            const Image& img = d.sheets.at(p.sheet).images.at(p.image).image;
            const int padded = (img.width() + 15) & ~15;
            // Facing left: offsets negated and the padded rectangle flipped, as the renderer does.
            c.draw(img, pal,
                   x + 40 * kScale + (-p.x - padded) * kScale + (padded - img.width()) * kScale,
                   10 * kScale + p.y * kScale, kScale, true);
        }
        label(c, d, name, x - 16 * kScale, 60 * kScale);
        ++i;
    }
    return c.write_png(path);
}

bool fonts_sheet(const DataSet& d, const std::string& path) {
    constexpr int kScale = 3;
    Canvas c(320 * kScale, 200 * kScale, 0x283040FFu);
    const Sheet& bold = d.sheets.at("bold.f");
    const Sheet& small = d.sheets.at("small.f");
    int x = 4, y = 4;
    for (std::size_t g = 0; g < bold.images.size(); ++g) {
        const Image& img = bold.images[g].image;
        // Bold glyphs wrap before one would cross the right edge, 24 source rows apart.
        if (x + img.width() * kScale > c.width()) {
            x = 4;
            y += 24 * kScale;
        }
        c.frame_rect(x - 1, y - 1, img.width() * kScale + 2, img.height() * kScale + 2,
                     0x606060FFu);
        c.draw(img, kNight, x, y, kScale);
        x += img.width() * kScale + 6;
    }
    y += 26 * kScale;
    x = 4;
    for (std::size_t g = 0; g < small.images.size(); ++g) {
        const Image& img = small.images[g].image;
        c.frame_rect(x - 1, y - 1, img.width() * kScale + 2, img.height() * kScale + 2,
                     0x606060FFu);
        c.draw(img, kNight, x, y, kScale);
        x += img.width() * kScale + 5;
        // Small glyphs wrap after drawing, once x comes within 30 pixels of the edge.
        if (x > c.width() - 30) {
            x = 4;
            y += 12 * kScale;
        }
    }
    y += 14 * kScale;
    draw_text(c, bold, kNight, "Players 1234 On Off!", 4, y, kScale, true);
    draw_text(c, small, kNight, "The quick brown fox, 50% $ #1 'jumps' w/o \\ qypgj.", 4,
              y + 24 * kScale, kScale, false);
    return c.write_png(path);
}

void draw_picture(Canvas& c, const Picture& p, int scale, bool grid) {
    c.draw(p.pixels, p.palette, 0, 0, scale);
    if (!grid) return;
    // The lines fall every 32 and 25 source pixels, matching the 32 × 25 cells of the scenery
    // sheets.
    for (int x = 0; x < 320; x += 32) c.fill_rect(x * scale, 0, 1, 200 * scale, 0xFF00FF60u);
    for (int y = 0; y < 200; y += 25) c.fill_rect(0, y * scale, 320 * scale, 1, 0xFF00FF60u);
}

bool picture_sheet(const Picture& p, bool grid, const std::string& path) {
    Canvas c(640, 400, grid ? 0x7080A0FFu : 0x000000FFu);
    draw_picture(c, p, 2, grid);
    return c.write_png(path);
}

const char* scenery_sheet(const std::string& type) {
    if (type == "Swampland") return "sw1";
    if (type == "Wasteland") return "wa1";
    return "fo1";
}

bool terrain_sheet(const DataSet& d, const Terrain& t, const std::string& path) {
    constexpr int kScale = 2;
    Canvas c(320 * kScale, 200 * kScale, 0x000000FFu);
    draw_picture(c, d.pictures.at("wab1"), kScale, false);
    for (const TerrainRecord& r : t.records) {
        // Records of kind 0xFE draw nothing.
        if (r.kind == 0xFE) continue;
        // Kind 3 takes its cell from the terrain type's own sheet; scenery_sheet falls back to
        // "fo1" for any other type. Every other kind takes it from "fo2".
        const Picture& sheet = d.pictures.at(r.kind == 3 ? scenery_sheet(t.type) : "fo2");
        Image cell(32, 25);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 32; ++x)
                cell.set(x, y, sheet.pixels.at((r.image % 10) * 32 + x, (r.image / 10) * 25 + y));
        c.draw(cell, sheet.palette, r.x * kScale, r.y * kScale, kScale);
    }
    int ymax = 0;
    // ymax is the largest header value, or 0 when there are none.
    for (int v : t.header_values) ymax = std::max(ymax, v);
    const int half = (200 - ymax) / 2, quarter = (200 - ymax) / 4;
    // With ymax 120, half is 40 and quarter is 20, so the three lanes are at y 133, 93 and 113.
    const int lanes[] = {ymax - 47 + half + quarter, ymax - 47 + quarter, ymax - 47 + half};
    c.fill_rect(0, (ymax - 30) * kScale, 640, 1, 0xFFFF00FFu);
    c.fill_rect(0, 150 * kScale, 640, 1, 0xFFFF00FFu);
    const Frame& idle = d.animations.at("knight").at("idle").frames.at(0);
    const char* names[] = {"blue_knight", "green_knight", "red_knight"};
    const int xs[] = {250, 30, 140};
    for (int lane = 0; lane < 3; ++lane)
        draw_frame(c, d, idle, knight_palette(names[lane]), xs[lane] * kScale, lanes[lane] * kScale,
                   kScale, false);
    label(c, d, t.file + " " + t.type, 4, 4);
    return c.write_png(path);
}

bool menu_sheet(const DataSet& d, const std::string& path) {
    constexpr int kScale = 2;
    Canvas c(320 * kScale, 200 * kScale, 0x000000FFu);
    const Picture& bg = d.pictures.at(d.menu_background);
    draw_picture(c, bg, kScale, false);
    const Sheet& bold = d.sheets.at("bold.f");
    const Sheet& small = d.sheets.at("small.f");
    auto put = [&](const std::string& s, bool is_bold, bool centred, int x, int y) {
        const Sheet& f = is_bold ? bold : small;
        // Centring is done in source pixels, using the same bordered advance draw_text will use
        // for bold text.
        if (centred) x = (320 - text_width(f, s, is_bold)) / 2;
        draw_text(c, f, bg.palette, s, x * kScale, y * kScale, kScale, is_bold);
    };
    put("Harrowmere Fen", true, true, 0, 10);
    put("Players", true, false, 90, 83);
    put("Blood", true, false, 90, 108);
    put("Fight", true, false, 90, 150);
    put("Credits", true, false, 90, 170);
    put("Arrows choose and change, Space on Fight starts", false, true, 0, 191);
    put("Free sample data set", false, true, 0, 34);
    put("2", true, false, 214, 83);
    put("On", true, false, 214, 108);
    const Sheet& trogg = d.sheets.at("troggsp2.cel");
    c.draw(trogg.images[0].image, bg.palette, 8 * kScale, 118 * kScale, kScale);
    c.draw(trogg.images[3].image, bg.palette, 268 * kScale, 118 * kScale, kScale);
    const Image& cursor = d.sheets.at("sel.cel").images[0].image;
    // One cursor 2 pixels below each label row (83, 108, 150, 170), at x 66, the same as kCursorX.
    for (int y : {85, 110, 152, 172}) c.draw(cursor, bg.palette, 66 * kScale, y * kScale, kScale);
    return c.write_png(path);
}

bool sprites_sheet(const DataSet& d, const std::string& name, const Palette& pal,
                   const std::string& path) {
    const Sheet& s = d.sheets.at(name);
    constexpr int kScale = 3;
    const int per_row = 10;
    int tallest = 1;
    for (const SheetImage& si : s.images) tallest = std::max(tallest, si.image.height());
    // Rounds up, so 23 images give 3 rows of 10.
    const int rows = (static_cast<int>(s.images.size()) + per_row - 1) / per_row;
    // Each column is 56 source pixels wide. Each row is the tallest image plus 12 rows for the
    // index label.
    Canvas c(per_row * 56 * kScale, rows * (tallest + 12) * kScale, kCellBack);
    for (std::size_t i = 0; i < s.images.size(); ++i) {
        const int x = static_cast<int>(i % per_row) * 56 * kScale,
                  y = static_cast<int>(i / per_row) * (tallest + 12) * kScale;
        const SheetImage& si = s.images[i];
        c.draw(si.image, pal, x + 2, y + 10 * kScale, kScale);
        if (si.points)
            for (const Point& pt : *si.points)
                c.fill_rect(x + 2 + pt.x * kScale + 1, y + 10 * kScale + pt.y * kScale + 1, 2, 2,
                            0xFFFF00FFu);
        label(c, d, std::to_string(i), x + 2, y + 2, 1);
    }
    return c.write_png(path);
}

}  // namespace

bool write_preview(const DataSet& d, const std::string& dir) {
    // Each call comes before `&& ok`, so a failed sheet does not stop the later ones. ok then
    // reports whether every file was written.
    bool ok = animations_sheet(d, "knight", dir + "/knight_animations.png");
    ok = animations_sheet(d, "dagger", dir + "/dagger_animations.png") && ok;
    ok = knights_sheet(d, dir + "/knight_colours.png") && ok;
    ok = fonts_sheet(d, dir + "/fonts.png") && ok;
    ok = menu_sheet(d, dir + "/menu.png") && ok;
    for (const auto& [name, pic] : d.pictures)
        ok = picture_sheet(pic, name != "wab1" && name != d.menu_background,
                           fmt::format("{}/picture_{}.png", dir, name)) &&
             ok;
    for (const Terrain& t : d.terrains)
        ok = terrain_sheet(d, t, fmt::format("{}/terrain_{}.png", dir, t.file)) && ok;
    for (const auto& [name, sheet] : d.sheets) {
        // Fonts are skipped here; fonts_sheet shows them.
        if (name.ends_with(".f")) continue;
        const Palette pal =
            name == "sel.cel" || name == "troggsp2.cel" ? kNight : knight_palette("blue_knight");
        ok = sprites_sheet(d, name, pal, fmt::format("{}/sheet_{}.png", dir, name)) && ok;
    }
    return ok;
}

}  // namespace sample_data
