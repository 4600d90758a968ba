// The main menu of the real program on the sample resource folder, driven by real key presses:
// the screenshots are checked pixel by pixel against the glyphs and the cursor drawn from the
// same data files, doubled by the global scale.

#include "scenes/main_menu.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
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
        std::this_thread::sleep_for(300ms);
    }
    void TearDown() override {
        if (window) x.request_close(window);
        if (program) {
            EXPECT_EQ(program->wait(10s), 0) << program->err();
        }
    }

    // Taps keys one by one through the X test extension, then lets a few frames pass. One
    // xdotool call per key keeps the release and the next press apart, so that the window
    // system never takes them for an auto-repeat.
    void tap(const std::string& keys) {
        std::istringstream words(keys);
        for (std::string key; words >> key;) {
            const std::string cmd = "xdotool windowfocus --sync " + std::to_string(window) +
                                    " key " + key + " >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
            std::this_thread::sleep_for(150ms);
        }
        std::this_thread::sleep_for(100ms);
    }
    Screenshot shot() { return x.capture(window); }

    // Whether the window shows the expected pixels, waiting a little for frames to catch up.
    bool shows(const std::map<std::pair<int, int>, std::array<std::uint8_t, 3>>& expected) {
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (mismatches(shot(), expected) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(30ms);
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
    EXPECT_TRUE(shows(players("3")));
    tap("Right Right");  // 3 -> 4 -> 1
    EXPECT_TRUE(shows(players("1")));
    tap("Left");  // 1 -> 4
    EXPECT_TRUE(shows(players("4")));
    tap("space");  // two acts: 4 -> 1 -> 2
    EXPECT_TRUE(shows(players("2")));

    tap("Down");
    EXPECT_TRUE(shows(data.cursor(1)));
    tap("Left");
    EXPECT_TRUE(shows(data.text(scenes::main_menu::OFF())));
    tap("Right");
    EXPECT_TRUE(shows(data.text(scenes::main_menu::ON())));
    tap("space");  // toggled twice
    EXPECT_TRUE(shows(data.text(scenes::main_menu::ON())));

    tap("Up Up");
    EXPECT_TRUE(shows(data.cursor(3)));
    tap("Down");
    EXPECT_TRUE(shows(data.cursor(0)));
}

TEST_F(MainMenuE2E, SpaceOnTheStartRowFadesOut) {
    tap("Down Down");
    ASSERT_TRUE(shows(data.cursor(2)));
    const std::string cmd =
        "xdotool windowfocus --sync " + std::to_string(window) + " key space >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto pressed = std::chrono::steady_clock::now();
    bool black = false;
    while (!black && std::chrono::steady_clock::now() - pressed < 2s) {
        const Screenshot s = shot();
        black = s.at(320, 200) == std::array<std::uint8_t, 3>{0, 0, 0} &&
                s.at(100, 50) == std::array<std::uint8_t, 3>{0, 0, 0} &&
                s.at(600, 380) == std::array<std::uint8_t, 3>{0, 0, 0};
    }
    const auto took = std::chrono::steady_clock::now() - pressed;
    ASSERT_TRUE(black);
    EXPECT_LT(took, 1000ms);  // the fade itself takes 0.274 s; a busy machine draws late
    // The fight follows (its own end-to-end tests check what it shows).
}

}  // namespace
