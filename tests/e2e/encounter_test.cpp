// Fights in the real program on the sample resource folder, started from the main menu and
// played with real key presses. What the window shows is checked against the data files, read
// through the program's own loaders: the background picture with the terrain's scenery, and
// the knights found by the colours that only their palettes hold.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "files/animation.hpp"
#include "files/palettes.hpp"
#include "files/terrain.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"
#include "scenes/encounter_background.hpp"
#include "scenes/encounter_knights.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"

namespace {

using namespace std::chrono_literals;
using platform::store::ResourceKey;
using test_support::Screenshot;
using Clock = std::chrono::steady_clock;
using Rgb = std::array<std::uint8_t, 3>;

Rgb rgb_of(std::uint16_t word) {
    return {static_cast<std::uint8_t>(((word >> 8) & 15) * 16),
            static_cast<std::uint8_t>(((word >> 4) & 15) * 16),
            static_cast<std::uint8_t>((word & 15) * 16)};
}

// A knight on the screen: where the colours of its palette alone are, in fight pixels.
struct Seen {
    int count = 0;
    int min_x = 1000, max_x = -1, min_y = 1000, max_y = -1;
    long sum_x = 0, sum_y = 0;
    int cx() const { return count ? static_cast<int>(sum_x / count) : -1; }
    int cy() const { return count ? static_cast<int>(sum_y / count) : -1; }
};

// What the sample data puts into a fight, read through the program's loaders.
class FightData {
public:
    FightData() {
        platform::framework::Filesystem fs;
        fs.add_root(std::string(HM_BINARY_DIR) + "/resources");
        ctx_ = platform::framework::Context::headless(std::move(fs));
        store_.emplace(*platform::store::Store::create("."));
        swaps_ = *files::AssetPaletteMap::parse_str(*ctx_->filesystem().read_text("/palettes.ron"));
        // The knights' sprites, from every animation: how far they reach from the position.
        for (const auto& [name, a] : *get<files::AnimationMap>("/knight.ron")) {
            for (const auto& frame : a.frames)
                for (const auto& image : frame.images) {
                    const auto& r = atlas(image.sheet).rects.at(image.image);
                    reach_ = std::max({reach_, std::abs(image.x), std::abs(image.x + r.w)});
                    if (name == "death" || name == "dead" || name == "decapitate")
                        fallen_ = std::max({fallen_, std::abs(image.x), std::abs(image.x + r.w)});
                    top_ = std::min(top_, image.y);
                    bottom_ = std::max(bottom_, image.y + r.h);
                }
        }
    }

    template <class T>
    std::shared_ptr<const T> get(const std::string& key) {
        return *store_->get<T>(ResourceKey(key), *ctx_);
    }
    const objects::TextureAtlas& atlas(const std::string& name) {
        return **store_->get<objects::TextureAtlas>(ResourceKey(name), *ctx_,
                                                    &objects::TextureAtlas::load_from_dos_files);
    }

    std::uint32_t ymax(const std::string& terrain) {
        return *scenes::encounter::ymax(*get<files::terrain::TerrainFile>(terrain));
    }

    // The fight's background: the picture with the scenery over it (alpha 0 where neither
    // draws), 320 x 200.
    std::vector<std::optional<Rgb>> background(const std::string& terrain) {
        std::vector<std::optional<Rgb>> out(320 * 200);
        const auto put = [&](std::uint32_t x, std::uint32_t y, const piv::Rgba& c) {
            if (x < 320 && y < 200 && c[3] != 0) out[y * 320 + x] = Rgb{c[0], c[1], c[2]};
        };
        const auto bg = get<piv::Piv>("wab1");
        for (std::uint32_t y = 0; y < 200; ++y)
            for (std::uint32_t x = 0; x < 320; ++x) put(x, y, bg->palette[bg->pixels[y * 320 + x]]);
        const auto t = get<files::terrain::TerrainFile>(terrain);
        for (const auto& piece : t->objects) {
            const auto sheet = get<piv::Piv>(piece.sheet_name);
            const auto cell = scenes::encounter::SCENERY_TILE_RECTS().at(piece.image_index);
            for (std::uint32_t dy = 0; dy < 25; ++dy)
                for (std::uint32_t dx = 0; dx < 32; ++dx) {
                    const std::uint32_t sx = cell.x + dx, sy = cell.y + dy;
                    if (sy < 200)
                        put(piece.x + dx, piece.y + dy,
                            sheet->palette[sheet->pixels[sy * 320 + sx]]);
                }
        }
        return out;
    }

    // The colours of a knight's palette that no other entry of the terrain's base palette,
    // and no other knight, shows.
    std::set<Rgb> own_colours(const std::string& terrain, std::string_view palette) {
        const auto t = get<files::terrain::TerrainFile>(terrain);
        const auto sheet =
            get<piv::Piv>(std::string(files::terrain::TERRAIN_SCENERY_SHEETS[t->terrain_type]));
        std::vector<std::uint16_t> base = sheet->raw_palette;
        for (const auto& [i, w] : swaps_.at(files::Asset::TroggSpear)) base[i] = w;
        std::set<Rgb> others;
        for (std::size_t i = 0; i < base.size(); ++i)
            if (i < 6 || i > 8) others.insert(rgb_of(base[i]));
        const auto yaml = get<files::PaletteMap>("/palettes.yaml");
        for (const auto& [name, words] : *yaml)
            if (name != palette && name != "default")
                for (auto w : words) others.insert(rgb_of(w));
        std::set<Rgb> out;
        for (auto w : yaml->at(std::string(palette)))
            if (!others.contains(rgb_of(w))) out.insert(rgb_of(w));
        return out;
    }

    int reach() const { return reach_; }
    int fallen_reach() const { return fallen_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }

private:
    std::unique_ptr<platform::framework::Context> ctx_;
    std::optional<platform::store::Store> store_;
    files::AssetPaletteMap swaps_;
    int reach_ = 0, fallen_ = 0, top_ = 0, bottom_ = 0;
};

Rgb at(const Screenshot& s, int x, int y) {
    const auto p = s.at(2 * x, 2 * y);
    return {p[0], p[1], p[2]};
}

Seen find(const Screenshot& s, const std::set<Rgb>& colours) {
    Seen k;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (colours.contains(at(s, x, y))) {
                ++k.count;
                k.sum_x += x, k.sum_y += y;
                k.min_x = std::min(k.min_x, x), k.max_x = std::max(k.max_x, x);
                k.min_y = std::min(k.min_y, y), k.max_y = std::max(k.max_y, y);
            }
    return k;
}

struct Box {
    int x0, y0, x1, y1;  // inclusive
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

constexpr Rgb kWeaponOutline{255, 0, 255};

// The pixels of the window outside the 640 x 400 picture that are not black.
int lit_outside_picture(const Screenshot& s) {
    int lit = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (x >= 640 || y >= 400) lit += s.at(x, y) != std::array<std::uint8_t, 3>{0, 0, 0};
    return lit;
}

class EncounterE2E : public ::testing::Test {
protected:
    void SetUp() override {
        x.disable_auto_repeat();
        program.emplace(HM_EXECUTABLE, cwd.path(),
                        std::map<std::string, std::string>{{"HARROWMEREFEN_SOURCE_DIR", ""}});
        auto w = x.find_window(program->pid(), 20s);
        ASSERT_TRUE(w) << program->err();
        window = *w;
        // The menu is up once its picture shows.
        ASSERT_TRUE(wait_until(
            [&](const Screenshot& s) {
                for (int y = 0; y < 200; y += 10)
                    for (int x0 = 0; x0 < 320; x0 += 10)
                        if (at(s, x0, y) != Rgb{0, 0, 0}) return true;
                return false;
            },
            10s));
        std::this_thread::sleep_for(300ms);  // the fade-in over the menu
    }
    void TearDown() override {
        for (const auto& key : held) xdo("keyup " + key);
        if (window) x.request_close(window);
        if (program) {
            EXPECT_EQ(program->wait(10s), 0) << program->err();
        }
    }

    void xdo(const std::string& what) { ASSERT_TRUE(test_support::xdotool(window, what)) << what; }
    void tap(const std::string& keys) {
        std::istringstream words(keys);
        for (std::string key; words >> key;) {
            xdo("key " + key);
            std::this_thread::sleep_for(150ms);
        }
    }
    // Held for three logic steps, so that a step reads it whatever the timing.
    void press(const std::string& key) {
        hold(key, true);
        std::this_thread::sleep_for(330ms);
        hold(key, false);
    }
    void hold(const std::string& key, bool down) {
        if (down == held.contains(key)) return;
        xdo(std::string(down ? "keydown " : "keyup ") + key);
        if (down) {
            held.insert(key);
        } else {
            held.erase(key);
        }
    }
    Screenshot shot() { return x.capture(window); }
    template <class F>
    bool wait_until(F&& ok, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!ok(shot())) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(30ms);
        }
        return true;
    }

    // From the menu's first row: the number of players, the blood display, then the start.
    void start(int players, bool blood) {
        for (int n = 2; n != players; n = n % 4 + 1) tap("Right");
        tap("Down");
        if (!blood) tap("Left");
        tap("Down space");
    }

    // The pixels of the background that no knight box covers and that differ on the screen.
    int background_mismatches(const Screenshot& s, const std::vector<std::optional<Rgb>>& bg,
                              const std::vector<Box>& boxes) {
        int bad = 0;
        for (int y = 0; y < 200; ++y)
            for (int x0 = 0; x0 < 320; ++x0) {
                bool covered = false;
                for (const Box& b : boxes) covered = covered || b.contains(x0, y);
                if (covered) continue;
                const Rgb want = bg[y * 320 + x0].value_or(Rgb{0, 0, 0});
                if (at(s, x0, y) != want) ++bad;
            }
        return bad;
    }
    // Where a knight standing at (x, y) can draw, its outlines included.
    Box knight_box(int x0, int y0) const {
        return {x0 - data.reach() - 2, y0 + data.top() - 2, x0 + data.reach() + 2,
                y0 + data.bottom() + 2};
    }

    // Player 1 walks up to player 2, who stands still, and strikes until player 2's knight is
    // gone from the screen. Returns when that was seen (none on time-out). From the first
    // screenshot without player 2's knight on, player 1 walks right, away from where it fell:
    // the fade-out begins about 4 s after the end, and on a slow machine the screenshots that
    // confirm the end take a good part of that.
    std::optional<Clock::time_point> fight_to_the_end(const std::set<Rgb>& hunter,
                                                      const std::set<Rgb>& prey, Seen* last) {
        const auto deadline = Clock::now() + 60s;
        int unseen = 0;
        std::optional<Clock::time_point> first_unseen, striking;
        // The keys change only between screenshots, so that the loop sees the end at once.
        while (Clock::now() < deadline) {
            const Screenshot s = shot();
            const auto now = Clock::now();
            const Seen h = find(s, hunter), p = find(s, prey);
            if (p.count == 0) {
                if (unseen++ == 0) first_unseen = now;
                if (unseen >= 5) break;
                for (const std::string key : {"Left", "Up", "Down", "space"}) hold(key, false);
                hold("Right", true);
                striking.reset();
                continue;
            }
            unseen = 0;
            hold("Right", false);
            *last = p;
            if (striking) {
                // Fire with the stick towards the facing (a swing), held for three steps.
                if (now - *striking < 330ms) continue;
                hold("space", false);
                hold("Left", false);
                striking.reset();
                continue;
            }
            const int dy = p.cy() - h.cy();
            hold("Up", dy < -2);
            hold("Down", dy > 2);
            const int dx = h.cx() - p.cx();
            hold("Left", true);
            if (dx <= 34) {
                hold("space", true);
                striking = now;
            }
        }
        for (const std::string key : {"Left", "Up", "Down", "space"}) hold(key, false);
        if (unseen < 5) {
            hold("Right", false);
            return std::nullopt;
        }
        return first_unseen;
    }

    test_support::TempDir cwd;
    std::optional<test_support::Process> program;
    test_support::X11Display x;
    unsigned long window = 0;
    std::set<std::string> held;
    FightData data;
};

TEST_F(EncounterE2E, OnePlayerFightShowsTheTerrainAndTheKnightsAndPlayerOneFights) {
    start(1, true);
    // Encounter 1 on "wa1.t", start lane 0: the blue knight on lane 0, the black knight on
    // lane 1.
    const std::uint32_t ymax = data.ymax("wa1.t");
    const Box blue_start = knight_box(250, scenes::encounter::lane_y(0, ymax));
    const Box black_start = knight_box(30, scenes::encounter::lane_y(1, ymax));
    const auto blue = data.own_colours("wa1.t", "blue_knight");
    const auto black = data.own_colours("wa1.t", "black_knight");
    ASSERT_FALSE(blue.empty());
    ASSERT_FALSE(black.empty());
    const auto bg = data.background("wa1.t");

    // Once the fade-in is over: the background everywhere but around the knights, and each
    // knight in its own colours at its start.
    Screenshot first;
    const bool shown = wait_until(
        [&](const Screenshot& s) {
            first = s;
            const Seen b = find(s, blue), k = find(s, black);
            return background_mismatches(s, bg, {blue_start, black_start}) == 0 && b.count > 20 &&
                   k.count > 20 && blue_start.contains(b.min_x, b.min_y) &&
                   blue_start.contains(b.max_x, b.max_y) &&
                   black_start.contains(k.min_x, k.min_y) && black_start.contains(k.max_x, k.max_y);
        },
        10s);
    ASSERT_TRUE(shown) << "background mismatches "
                       << background_mismatches(first, bg, {blue_start, black_start}) << ", blue "
                       << find(first, blue).count << ", black " << find(first, black).count;
    // The picture is 640 x 400 at the top left; the rest of the window holds nothing.
    EXPECT_EQ(first.at(700, 500), (std::array<std::uint8_t, 3>{0, 0, 0}));

    // Left and Space: player 1 (facing left) swings; its weapon's outline shows beside it,
    // the black knight far off.
    const int start_x = find(first, blue).cx();
    bool struck = false;
    for (int attempt = 0; attempt < 4 && !struck; ++attempt) {
        hold("Left", true);
        press("space");
        hold("Left", false);
        struck = wait_until(
            [&](const Screenshot& s) {
                const Seen b = find(s, blue);
                for (int y = b.min_y - 20; y <= b.max_y + 20; ++y)
                    for (int x0 = b.min_x - 40; x0 <= b.max_x + 40; ++x0)
                        if (x0 >= 0 && x0 < 320 && y >= 0 && y < 200 &&
                            at(s, x0, y) == kWeaponOutline)
                            return true;
                return false;
            },
            1500ms);
    }
    EXPECT_TRUE(struck);

    // Left held: player 1 walks left.
    hold("Left", true);
    const bool walked =
        wait_until([&](const Screenshot& s) { return find(s, blue).cx() < start_x - 30; }, 8s);
    hold("Left", false);
    EXPECT_TRUE(walked);
}

TEST_F(EncounterE2E, TwoPlayerFightsEndWithTheMenuAndTheNextFightRunsOn) {
    const auto blue = data.own_colours("wa1.t", "blue_knight");
    const auto green = data.own_colours("wa1.t", "green_knight");
    ASSERT_FALSE(green.empty());
    const auto title = data.get<piv::Piv>("title");

    for (const bool blood : {true, false}) {
        SCOPED_TRACE(blood ? "blood on" : "blood off");
        start(2, blood);
        // The first fight on "wa1.t" from lane 0 (blue) and 1 (green); the second on "wa2.t",
        // its lanes run on: 2 and 0.
        const std::string terrain = blood ? "wa1.t" : "wa2.t";
        const std::uint32_t ymax = data.ymax(terrain);
        const Box blue_start = knight_box(250, scenes::encounter::lane_y(blood ? 0 : 2, ymax));
        const Box green_start = knight_box(30, scenes::encounter::lane_y(blood ? 1 : 0, ymax));
        const auto bg = data.background(terrain);
        ASSERT_TRUE(wait_until(
            [&](const Screenshot& s) {
                const Seen b = find(s, blue), g = find(s, green);
                return background_mismatches(s, bg, {blue_start, green_start}) == 0 &&
                       b.count > 20 && g.count > 20 && blue_start.contains(b.cx(), b.cy()) &&
                       green_start.contains(g.cx(), g.cy());
            },
            10s));

        Seen last;
        const auto gone = fight_to_the_end(blue, green, &last);
        ASSERT_TRUE(gone) << "player 2's knight still stands";
        // Player 1 steps away from where player 2 fell (Right is held already). With blood on,
        // the stains stay in the background there; off, the background is as it was.
        const Box fallen{last.cx() - data.fallen_reach() - 2, last.cy() + data.top() - 2,
                         last.cx() + data.fallen_reach() + 2, last.cy() + data.bottom() + 2};
        hold("Right", true);
        Screenshot after;
        const bool away = wait_until(
            [&](const Screenshot& s) {
                after = s;
                const Seen b = find(s, blue);
                return b.count > 0 && knight_box(b.cx(), b.cy()).x0 > last.cx() + 20;
            },
            3s);
        hold("Right", false);
        ASSERT_TRUE(away) << "player 1 did not step away";
        std::vector<Box> elsewhere{{0, 0, 319, fallen.y0 - 1},
                                   {0, fallen.y1 + 1, 319, 199},
                                   {0, 0, fallen.x0 - 1, 199},
                                   {fallen.x1 + 1, 0, 319, 199}};
        const int changed = background_mismatches(after, bg, elsewhere);
        if (blood) {
            EXPECT_GT(changed, 0);
        } else {
            EXPECT_EQ(changed, 0);
        }

        // The fade-out begins about 36 logic steps (4 s) after the knight was seen gone: the
        // whole picture darkens.
        Clock::time_point fading{};
        ASSERT_TRUE(wait_until(
            [&](const Screenshot& s) {
                fading = Clock::now();
                int bright = 0, darker = 0;
                for (int y = 0; y < 200; y += 4)
                    for (int x0 = 0; x0 < 320; x0 += 4) {
                        const Rgb want = bg[y * 320 + x0].value_or(Rgb{0, 0, 0});
                        const Rgb got = at(s, x0, y);
                        const int w = want[0] + want[1] + want[2];
                        if (w < 200) continue;
                        ++bright;
                        if (got[0] + got[1] + got[2] < w * 9 / 10) ++darker;
                    }
                return darker > bright * 9 / 10;
            },
            10s));
        const double after_end = std::chrono::duration<double>(fading - *gone).count();
        RecordProperty(blood ? "fade_after_end_blood_on" : "fade_after_end_blood_off",
                       std::to_string(after_end));
        EXPECT_GT(after_end, 3.3);
        EXPECT_LT(after_end, 4.8);

        // The main menu comes back, on its title picture.
        ASSERT_TRUE(wait_until(
            [&](const Screenshot& s) {
                int same = 0;
                for (int y = 0; y < 200; ++y)
                    for (int x0 = 0; x0 < 320; ++x0) {
                        const auto& c = title->palette[title->pixels[y * 320 + x0]];
                        if (at(s, x0, y) == Rgb{c[0], c[1], c[2]}) ++same;
                    }
                return same > 320 * 200 * 8 / 10;
            },
            10s));
        std::this_thread::sleep_for(400ms);  // the fade-in over the menu
    }
}

// Player 1 turns right and throws a dagger, which flies on past the picture's right edge
// (it lives until x 420), then walks to that edge. Every frame: the window outside the
// picture is black, and the picture shows the background wherever neither the knights nor
// the dagger's flight can be.
TEST_F(EncounterE2E, NothingStaysOutsideThePictureWhenADaggerFliesOffTheRightEdge) {
    const auto blue = data.own_colours("wa1.t", "blue_knight");
    const auto green = data.own_colours("wa1.t", "green_knight");
    start(2, true);
    const std::uint32_t ymax = data.ymax("wa1.t");
    const Box blue_start = knight_box(250, scenes::encounter::lane_y(0, ymax));
    const Box green_start = knight_box(30, scenes::encounter::lane_y(1, ymax));
    const auto bg = data.background("wa1.t");
    ASSERT_TRUE(wait_until(
        [&](const Screenshot& s) {
            const Seen b = find(s, blue), g = find(s, green);
            return background_mismatches(s, bg, {blue_start, green_start}) == 0 && b.count > 20 &&
                   g.count > 20 && blue_start.contains(b.cx(), b.cy()) &&
                   green_start.contains(g.cx(), g.cy());
        },
        10s));

    // Player 1's rows, from where it starts to the right edge: its walk and the dagger's path.
    const Box lane{blue_start.x0, blue_start.y0 - 8, 319, blue_start.y1 + 8};
    int frames = 0, lit_frames = 0, most_lit = 0, unlike_frames = 0, most_unlike = 0;
    int dagger_x = -1, blue_right = -1;
    int thrower_right = 320;  // where player 1's sprite ends while it throws
    const auto look = [&](const Screenshot& s) {
        ++frames;
        const int lit = lit_outside_picture(s);
        lit_frames += lit > 0;
        most_lit = std::max(most_lit, lit);
        const int unlike = background_mismatches(s, bg, {green_start, lane});
        unlike_frames += unlike > 0;
        most_unlike = std::max(most_unlike, unlike);
        // The dagger: its weapon outline, clear of player 1's own sprite (the dagger is drawn
        // in the background's palette, which may share colours with the knight's).
        blue_right = std::max(blue_right, find(s, blue).max_x);
        for (int y = lane.y0; y <= lane.y1; ++y)
            for (int x0 = thrower_right + 8; x0 < 320; ++x0)
                if (y >= 0 && y < 200 && at(s, x0, y) == kWeaponOutline)
                    dagger_x = std::max(dagger_x, x0);
    };
    const auto watch = [&](std::chrono::milliseconds span) {
        const auto until = Clock::now() + span;
        while (Clock::now() < until) look(shot());
    };

    // Walking turns player 1 to face right (once its entrance is over).
    const int start_x = find(shot(), blue).cx();
    hold("Right", true);
    const bool turned =
        wait_until([&](const Screenshot& s) { return find(s, blue).cx() > start_x + 3; }, 8s);
    hold("Right", false);
    ASSERT_TRUE(turned) << "player 1 did not walk right";
    watch(500ms);
    thrower_right = find(shot(), blue).max_x;
    // Button first (alone it does nothing), then away from the facing and up in one event:
    // no step sees a part of the throw's keys as another action.
    for (int attempt = 0; attempt < 4 && dagger_x < 300; ++attempt) {
        xdo("keydown space");
        held.insert("space");
        xdo("keydown Up Left");
        held.insert("Up");
        held.insert("Left");
        watch(330ms);
        xdo("keyup Left Up space");
        held.clear();
        watch(1500ms);
    }
    EXPECT_GE(dagger_x, 300) << "no dagger seen flying to the right edge";

    hold("Right", true);  // to the boundary, where the knight's sprite reaches past the edge
    watch(3s);
    hold("Right", false);
    watch(300ms);

    EXPECT_GT(frames, 20);
    EXPECT_GE(blue_right, 300);
    EXPECT_EQ(lit_frames, 0) << "frames with something outside the picture, at most " << most_lit
                             << " pixels";
    EXPECT_EQ(unlike_frames, 0) << "frames whose background differs, at most " << most_unlike
                                << " pixels";
}

}  // namespace
