// The main menu of the real program on the sample resource folder, driven by real key presses:
// the screenshots are checked pixel by pixel against the glyphs and the cursor drawn from the
// same data files, doubled by the global scale.

#include "scenes/main_menu.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "files/screen.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"
#include "scenes/menu.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"
#include "text.hpp"

namespace {

using namespace std::chrono_literals;
using platform::store::ResourceKey;
using test_support::Screenshot;

// What the sample data puts on the menu, read through the program's own loaders.
class MenuData {
public:
    MenuData() {
        platform::framework::Filesystem fs;
        fs.add_root(std::string(HM_BINARY_DIR) + "/resources");
        ctx_ = platform::framework::Context::headless(std::move(fs));
        store_.emplace(*platform::store::Store::create("."));
        screen_ = **store_->get<files::Screen>(ResourceKey("/menu.ron"), *ctx_);
        palette_ = scenes::menu::Menu::background_palette(
            **store_->get<piv::Piv>(ResourceKey(*screen_.background), *ctx_));
    }

    const objects::TextureAtlas& atlas(const std::string& name) {
        return **store_->get<objects::TextureAtlas>(ResourceKey(name), *ctx_,
                                                    &objects::TextureAtlas::load_from_dos_files);
    }
    const files::Screen& screen() const { return screen_; }

    // The colours that image `index` of `sheet` puts at screen (x, y) and on, by window pixel.
    void stamp(std::map<std::pair<int, int>, std::array<std::uint8_t, 3>>& out,
               const std::string& sheet, std::size_t index, int x, int y) {
        const objects::TextureAtlas& a = atlas(sheet);
        const objects::Rect& r = a.rects.at(index);
        for (int dy = 0; dy < r.h; ++dy) {
            for (int dx = 0; dx < r.w; ++dx) {
                const std::size_t c =
                    a.pixels.at(static_cast<std::size_t>(r.y + dy) * a.width + r.x + dx);
                if (c == 0) continue;
                const auto& rgba = palette_.at(c);
                for (int sy = 0; sy < 2; ++sy)
                    for (int sx = 0; sx < 2; ++sx)
                        out[{2 * (x + dx) + sx, 2 * (y + dy) + sy}] = {rgba[0], rgba[1], rgba[2]};
            }
        }
    }

    // The pixels a text puts on the window.
    std::map<std::pair<int, int>, std::array<std::uint8_t, 3>> text(files::Text t) {
        std::map<std::pair<int, int>, std::array<std::uint8_t, 3>> out;
        const objects::TextureAtlas& a = atlas(t.font);
        int x = static_cast<int>(t.x);
        for (const char c : t.string) {
            const std::uint32_t glyph =
                text::FONT_LOOKUP().at(t.font)[static_cast<unsigned char>(c) - 32];
            stamp(out, t.font, glyph, x, static_cast<int>(t.y));
            x += a.image_widths.at(glyph) - (t.bordered ? 3 : 0);
        }
        return out;
    }

    std::map<std::pair<int, int>, std::array<std::uint8_t, 3>> cursor(int row) {
        std::map<std::pair<int, int>, std::array<std::uint8_t, 3>> out;
        const auto& c = screen_.cursor;
        stamp(out, c.sheet, c.image, c.x, static_cast<int>(scenes::main_menu::kCursorRows[row]));
        return out;
    }

private:
    std::unique_ptr<platform::framework::Context> ctx_;
    std::optional<platform::store::Store> store_;
    files::Screen screen_;
    std::vector<piv::Rgba> palette_;
};

// How many of the expected pixels the screenshot does not show.
int mismatches(const Screenshot& shot,
               const std::map<std::pair<int, int>, std::array<std::uint8_t, 3>>& expected) {
    int bad = 0;
    for (const auto& [at, rgb] : expected) {
        if (shot.at(at.first, at.second) != rgb) ++bad;
    }
    return bad;
}

files::Text with_string(files::Text t, std::string s) {
    t.string = std::move(s);
    return t;
}

class MainMenuE2E : public ::testing::Test {
protected:
    void SetUp() override {
        x.disable_auto_repeat();
        program.emplace(HM_EXECUTABLE, cwd.path(),
                        std::map<std::string, std::string>{{"HARROWMEREFEN_SOURCE_DIR", ""}});
        auto w = x.find_window(program->pid(), 20s);
        ASSERT_TRUE(w) << program->err();
        window = *w;
        // Keys go to a menu that is drawn: wait for its first frame.
        ASSERT_TRUE(shows(data.cursor(0))) << program->err();
    }
    void TearDown() override {
        if (window) x.request_close(window);
        if (program) {
            EXPECT_EQ(program->wait(10s), 0) << program->err();
        }
    }

    // Taps one key through the X test extension (press and release). The caller then waits
    // for the state the key leads to before the next tap, so that every tap lands on a menu
    // that has taken the previous one, however slowly the machine draws.
    void tap(const std::string& key) {
        ASSERT_TRUE(test_support::xdotool(window, "key " + key)) << key;
    }
    Screenshot shot() { return x.capture(window); }

    // Whether the window comes to show the expected pixels. The deadline only bounds a
    // failing test; a passing one returns as soon as a frame shows them.
    bool shows(const std::map<std::pair<int, int>, std::array<std::uint8_t, 3>>& expected) {
        return eventually([&](const Screenshot& s) { return mismatches(s, expected) == 0; });
    }
    template <class Pred>
    bool eventually(Pred holds) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!holds(shot())) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    test_support::TempDir cwd;
    std::optional<test_support::Process> program;
    test_support::X11Display x;
    unsigned long window = 0;
    MenuData data;
};

TEST_F(MainMenuE2E, FirstFrameShowsTwoPlayersBloodOnAndTheCursorOnRowZero) {
    EXPECT_TRUE(shows(data.text(with_string(scenes::main_menu::PLAYER_COUNT(), "2"))));
    EXPECT_TRUE(shows(data.text(scenes::main_menu::ON())));
    EXPECT_TRUE(shows(data.cursor(0)));
    const Screenshot s = shot();
    ASSERT_EQ(s.width, 800);
    EXPECT_GT(mismatches(s, data.cursor(1)), 0);
    EXPECT_GT(mismatches(s, data.text(scenes::main_menu::OFF())), 0);
    // The picture is 640 x 400 at the top left; below it the window stays black.
    EXPECT_EQ(s.at(700, 500), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST_F(MainMenuE2E, KeysMoveTheCursorAndChangeTheChoices) {
    const auto players = [&](const char* n) {
        return data.text(with_string(scenes::main_menu::PLAYER_COUNT(), n));
    };
    tap("Right");  // 2 -> 3
    ASSERT_TRUE(shows(players("3")));
    tap("Right");
    ASSERT_TRUE(shows(players("4")));
    tap("Right");  // 4 -> 1
    ASSERT_TRUE(shows(players("1")));
    tap("Left");  // 1 -> 4
    ASSERT_TRUE(shows(players("4")));
    tap("space");  // two acts: 4 -> 1 -> 2
    ASSERT_TRUE(shows(players("2")));

    tap("Down");
    ASSERT_TRUE(shows(data.cursor(1)));
    tap("Left");
    ASSERT_TRUE(shows(data.text(scenes::main_menu::OFF())));
    tap("Right");
    ASSERT_TRUE(shows(data.text(scenes::main_menu::ON())));
    tap("space");  // toggled twice: nothing to wait for, so the cursor's move shows it was taken
    tap("Up");
    ASSERT_TRUE(shows(data.cursor(0)));
    EXPECT_TRUE(shows(data.text(scenes::main_menu::ON())));

    tap("Up");
    ASSERT_TRUE(shows(data.cursor(3)));
    tap("Down");
    EXPECT_TRUE(shows(data.cursor(0)));
}

TEST_F(MainMenuE2E, SpaceOnTheStartRowFadesOut) {
    tap("Down");
    ASSERT_TRUE(shows(data.cursor(1)));
    tap("Down");
    const auto cursor = data.cursor(2);
    ASSERT_TRUE(shows(cursor));
    // The fade darkens the whole picture: a frame whose cursor is at most half as bright.
    const auto brightness = [&](const Screenshot& s) {
        int sum = 0;
        for (const auto& [at, rgb] : cursor) {
            const auto px = s.at(at.first, at.second);
            sum += px[0] + px[1] + px[2];
        }
        return sum;
    };
    const int lit = brightness(shot());
    ASSERT_GT(lit, 0);
    tap("space");
    EXPECT_TRUE(eventually([&](const Screenshot& s) { return 2 * brightness(s) <= lit; }));
    // The fight follows (its own end-to-end tests check what it shows).
}

}  // namespace
