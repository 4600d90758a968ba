// Damaged and hostile resource folders, each built small here: the real program on each of
// them must end in an orderly fatal stop (exit 101, a message naming what failed) or start,
// in bounded memory, never with a signal; the readers the program does not call yet are run
// in a child of their own and must return their load error.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dosfmt/cel.hpp"
#include "dosfmt/collide.hpp"
#include "dosfmt/piv.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/error.hpp"
#include "files/palettes.hpp"
#include "platform/framework/context.hpp"
#include "platform/framework/limits.hpp"
#include "platform/store/store.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"
#include "support/zip.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::Process;
using test_support::TempDir;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// What a run may use at most (resident, at its peak), and the address space that stops a
// bomb in the child long before the machine notices (the OpenGL driver reserves far more
// address space than it uses).
constexpr std::uint64_t kPeakMemory = std::uint64_t{256} << 20;
constexpr std::uint64_t kProgramAddressSpace = std::uint64_t{3} << 30;

// The menu's background colour 1 (0x888), doubled by the global scale at the window's top left.
constexpr std::array<std::uint8_t, 3> kBackground{128, 128, 128};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<dosfmt::CelPicture> pictures(std::size_t count, std::uint16_t w, std::uint16_t h,
                                         std::uint8_t index) {
    return std::vector<dosfmt::CelPicture>(
        count,
        dosfmt::CelPicture{w, h, 0x0F, std::vector<std::uint8_t>(((w + 15u) & ~15u) * h, index)});
}

std::vector<std::uint8_t> picture(std::size_t index) {
    std::vector<std::uint16_t> palette(16, 0x000);
    palette[1] = 0x888;
    palette[2] = 0xf00;
    palette[3] = 0x0f0;
    const std::vector<std::size_t> pixels(64000, index);
    return dosfmt::write_piv(palette, dosfmt::piv_body(pixels, 4));
}

// The smallest folder the program starts on: two pictures, the pre-loaded sheet, the cursor,
// one font for both font names, the collision points and the metadata that names them.
std::map<std::string, std::string> base_folder() {
    const auto bytes = [](const std::vector<std::uint8_t>& b) {
        return std::string(b.begin(), b.end());
    };
    const std::vector<dosfmt::CollideBlock> collide = {{"troggsp2.cel", {std::nullopt}}};
    return {
        {"dos_files.ron", R"(Files(
    scenes: {"fo2": "fo2.piv", "title": "title.piv"},
    terrain: {},
    objects: {
        "troggsp2.cel": TextureAtlasFile(file: "troggsp2.cel", texture_size: 64),
        "sel.cel": TextureAtlasFile(file: "sel.cel", texture_size: 32),
        "bold.f": TextureAtlasFile(file: "font.f", texture_size: 128),
        "small.f": TextureAtlasFile(file: "font.f", texture_size: 128),
    },
    collide: "collide.hit",
)
)"},
        {"menu.ron", R"(Screen(
    background: Some("title"),
    text: [Text(string: "Fight", font: "bold.f", bordered: true, centered: true, x: 0, y: 10)],
    images: [Image(sheet: "troggsp2.cel", image: 0, x: 8, y: 118)],
    cursor: Image(sheet: "sel.cel", image: 0, x: 66, y: 85),
)
)"},
        {"files.yaml", "objects:\n  troggsp2.cel: {file: troggsp2.cel, texture_size: 64}\n"},
        {"palettes.yaml", "default: [0x000, 0xfff]\n"},
        {"gravelorn/fo2.piv", bytes(picture(1))},
        {"gravelorn/title.piv", bytes(picture(1))},
        {"gravelorn/troggsp2.cel", bytes(dosfmt::write_cel(pictures(1, 16, 16, 2)))},
        {"gravelorn/sel.cel", bytes(dosfmt::write_cel(pictures(1, 8, 8, 3)))},
        {"gravelorn/font.f", bytes(dosfmt::write_cel(pictures(72, 8, 8, 2)))},
        {"gravelorn/collide.hit", dosfmt::write_collide_hit(collide)},
    };
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// One case's folder: a copy of the program, its resources beside it (a folder, or an archive
// if the case makes one) and a source folder for HARROWMEREFEN_SOURCE_DIR.
struct Folder {
    TempDir dir;
    std::map<std::string, std::string> files = base_folder();
    fs::path exe() const { return dir.path() / "harrowmerefen"; }
    fs::path resources() const { return dir.path() / "resources"; }
    fs::path source() const { return dir.path() / "source"; }

    // A file that menu.ron shows and only "/files.yaml" knows: `section` is its YAML.
    void add_yaml_sheet(const std::string& section) {
        files["menu.ron"] =
            replaced(files["menu.ron"], "images: [",
                     "images: [Image(sheet: \"extra.cel\", image: 0, x: 0, y: 0), ");
        files["files.yaml"] += "  extra.cel: " + section + "\n";
    }
    void write_resources(const fs::path& where) const {
        for (const auto& [name, data] : files) {
            fs::create_directories((where / name).parent_path());
            std::ofstream(where / name, std::ios::binary) << data;
        }
    }
};

std::string texture_size_of_troggsp2(Folder& f, const std::string& side) {
    return replaced(f.files["dos_files.ron"], "file: \"troggsp2.cel\", texture_size: 64",
                    "file: \"troggsp2.cel\", texture_size: " + side);
}

// 20,000 words and 20,000 aliases of them: 400 million words once expanded.
std::string alias_bomb() {
    std::string text = "base: &w [";
    for (int i = 0; i < 20000; ++i) text += i ? ",1" : "1";
    text += "]\n";
    for (int i = 0; i < 20000; ++i) text += "p" + std::to_string(i) + ": *w\n";
    return text;
}

struct Case {
    std::string name;
    std::function<void(Folder&)> make;  // changes the base folder; resources written after
    // The program's exit code: 101, or 0 for a program that must start, show the menu and
    // then end on SIGTERM.
    int exit_code;
    std::vector<std::string> needles;  // in standard error
    // Set for a reader the program does not call yet: run in a forked child on the folder's
    // resources, it returns the text of the error it got ("" when it got none).
    std::function<std::string(platform::framework::Context&, platform::store::Store&)> loader{};
};

std::string palette_error(platform::framework::Context& ctx, platform::store::Store& store) {
    auto palettes =
        store.get<files::PaletteMap>(platform::store::ResourceKey("/palettes.yaml"), ctx);
    if (palettes) return "";
    return palettes.error().debug_form();
}

std::vector<Case> cases() {
    const std::string digits(30000, '1');
    return {
        {"the base folder starts", [](Folder&) {}, 0, {}},
        {"a 30,000-digit plain scalar in files.yaml",
         [digits](Folder& f) {
             f.add_yaml_sheet("{file: " + digits + "x, texture_size: 32}");
             f.write_resources(f.resources());
         },
         101,
         {"error loading texture atlas", "cannot read \\\"/gravelorn/1111"}},
        {"texture_size 2147483647",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_troggsp2(f, "2147483647");
             f.write_resources(f.resources());
         },
         101,
         {"\"troggsp2.cel\"", "texture_size 2147483647", "largest texture side"}},
        {"texture_size 300000",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_troggsp2(f, "300000");
             f.write_resources(f.resources());
         },
         101,
         {"\"troggsp2.cel\"", "texture_size 300000", "largest texture side"}},
        {"texture_size 20000",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_troggsp2(f, "20000");
             f.write_resources(f.resources());
         },
         101,
         {"\"troggsp2.cel\"", "texture_size 20000", "largest texture side"}},
        {"texture_size 20000 through files.yaml",
         [](Folder& f) {
             f.add_yaml_sheet("{file: sel.cel, texture_size: 20000}");
             f.write_resources(f.resources());
         },
         101,
         {"\"extra.cel\"", "texture_size 20000", "largest texture side"}},
        {"a zip entry declaring 3 GiB",
         [](Folder& f) {
             auto entries = test_support::zip_entries_of_folder(f.resources());
             const fs::path zip = f.dir.path() / "resources.zip";
             ASSERT_TRUE(test_support::write_zip(zip, entries));
             ASSERT_TRUE(test_support::declare_entry_size(zip, "gravelorn/fo2.piv", 3u << 30));
             fs::remove_all(f.resources());
         },
         101,
         {"error loading wa1", "resources.zip", "gravelorn/fo2.piv", "more than the limit"}},
        {"a zip entry declaring 1 KiB that holds 80 MiB",
         [](Folder& f) {
             auto entries = test_support::zip_entries_of_folder(f.resources());
             for (auto& e : entries) {
                 if (e.name == "gravelorn/title.piv")
                     e = {e.name, std::string(80u << 20, '\0'), ZIP_CM_DEFLATE};
             }
             const fs::path zip = f.dir.path() / "resources.zip";
             ASSERT_TRUE(test_support::write_zip(zip, entries));
             ASSERT_TRUE(test_support::declare_entry_size(zip, "gravelorn/title.piv", 1024));
             fs::remove_all(f.resources());
         },
         101,
         {"title.piv", "resources.zip"}},
        {"a 2 GiB sparse title.piv",
         [](Folder& f) {
             fs::resize_file(f.resources() / "gravelorn/title.piv", std::uint64_t{2} << 30);
         },
         101,
         {"title.piv", "more than the limit"}},
        {"a resources.zip that is no archive, the files in a later root",
         [](Folder& f) {
             f.write_resources(f.source() / "resources");
             fs::remove_all(f.resources());
             std::ofstream(f.dir.path() / "resources.zip") << "this is no zip archive";
         },
         0,
         {"skipping the resource root", "resources.zip\": not a readable zip archive"}},
        {"a 16384 x 16384 window",
         [](Folder& f) {
             f.files["conf.toml"] = "[window]\nwidth = 16384\nheight = 16384\n";
             f.write_resources(f.resources());
         },
         0,
         {"16384 x 16384 is larger than the display"}},
        {"a 2 MB menu text",
         [](Folder& f) {
             f.files["menu.ron"] = replaced(f.files["menu.ron"], "\"Fight\"",
                                            "\"" + std::string(2'000'000, 'W') + "\"");
             f.write_resources(f.resources());
         },
         101,
         {"2000000 bytes, more than the 1024"}},
        {"a symlink to a device outside the root",
         [](Folder& f) {
             fs::remove(f.resources() / "gravelorn/fo2.piv");
             fs::create_symlink("/dev/zero", f.resources() / "gravelorn/fo2.piv");
         },
         101,
         {"error loading wa1", "leads out of the resource folder"}},
        {"files.yaml nested 100,000 deep",
         [](Folder& f) {
             f.add_yaml_sheet("{file: sel.cel, texture_size: 32}");
             f.files["files.yaml"] += "deep: " + std::string(100000, '[') + "\n";
             f.write_resources(f.resources());
         },
         101,
         {"Decode(Error"}},
        {"an alias bomb in palettes.yaml",
         [](Folder& f) {
             f.files["palettes.yaml"] = alias_bomb();
             f.write_resources(f.resources());
         },
         0,
         {"Decode", "more than 65536 colour words"},
         palette_error},
        {"a 30,000-digit colour word in palettes.yaml",
         [digits](Folder& f) {
             f.files["palettes.yaml"] = "default: [" + digits + "]\n";
             f.write_resources(f.resources());
         },
         0,
         {"Decode", "expected an integer from 0 to 65535"},
         palette_error},
        {"a collide.hit that opens but cannot be read",
         [](Folder& f) {
             fs::resize_file(f.resources() / "gravelorn/collide.hit",
                             platform::framework::kMaxResourceFileBytes + 1);
         },
         0,
         {"CollideHit(Io(", "collide.hit"},
         [](platform::framework::Context& ctx, platform::store::Store& store) -> std::string {
             auto boxes = store.get<files::collide::CollisionBoxes>(
                 platform::store::ResourceKey("collide"), ctx);
             if (boxes) return "";
             return boxes.error().debug_form();
         }},
    };
}

std::uint64_t address_space_now() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `loader` in a forked child under the memory bound; its result text goes to `out`.
// Returns the child's exit code, or -signal.
int run_loader(const Case& c, const Folder& f, const fs::path& out) {
    const std::uint64_t bound = address_space_now() + kPeakMemory;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!kSanitized) {
            const rlimit limit{bound, bound};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        platform::framework::Filesystem fsys;
        fsys.add_root(f.resources());
        auto ctx = platform::framework::Context::headless(std::move(fsys));
        auto store = platform::store::Store::create(f.resources());
        const std::string got = store ? c.loader(*ctx, *store) : "no store";
        std::ofstream(out) << got;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Checks one program run of case `c`, started on its folder.
void check_program(const Case& c, Process& p, test_support::X11Display& x) {
    SCOPED_TRACE(c.name);
    if (c.exit_code == 0) {
        // It must come to show the menu: the background at the top left.
        const auto window = x.find_window(p.pid(), 60s);
        ASSERT_TRUE(window) << p.err();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < deadline && !p.wait(0ms)) {
            shown = x.capture(*window).at(4, 4) == kBackground;
            if (!shown) std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(shown) << p.err();
        p.signal(SIGTERM);
    }
    EXPECT_EQ(p.wait(60s), c.exit_code) << p.err().substr(0, 2000);
    const std::string err = p.err();
    for (const auto& needle : c.needles) {
        EXPECT_NE(err.find(needle), std::string::npos) << needle << " in " << err.substr(0, 2000);
    }
    if (c.exit_code == 0) {
        // Each broken root once, whatever the number of files asked for.
        const auto first = err.find("skipping the resource root");
        if (first != std::string::npos) {
            EXPECT_EQ(err.find("skipping the resource root", first + 1), std::string::npos) << err;
        }
    }
    // The peak counts what the child had at its fork too, so it errs on the high side.
    std::printf("%-62s exit %d, peak %llu MiB\n", c.name.c_str(), p.wait(0ms).value_or(-999),
                static_cast<unsigned long long>(p.peak_rss_bytes().value_or(0) >> 20));
    if (!kSanitized && p.peak_rss_bytes()) {
        EXPECT_LT(*p.peak_rss_bytes(), kPeakMemory) << "peak resident memory";
    }
}

TEST(HostileFolders, EveryCaseEndsInAnOrderlyWayInBoundedMemory) {
    test_support::X11Display x;
    const std::vector<Case> all = cases();
    // The program runs that must stop go four at a time, so that the table stays fast under
    // the sanitizers.
    constexpr std::size_t kAtOnce = 4;
    struct Run {
        const Case* c;
        std::unique_ptr<Folder> folder;
        std::unique_ptr<Process> process;
    };
    std::vector<Run> runs;
    const auto finish = [&] {
        for (auto& r : runs) check_program(*r.c, *r.process, x);
        runs.clear();
    };
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        auto f = std::make_unique<Folder>();
        f->write_resources(f->resources());
        c.make(*f);
        if (HasFatalFailure()) return;

        if (c.loader) {
            const fs::path out = f->dir.path() / "loader-result";
            EXPECT_EQ(run_loader(c, *f, out), 0);
            const std::string got = read_file(out);
            std::printf("%-62s load error %s\n", c.name.c_str(), got.substr(0, 60).c_str());
            EXPECT_NE(got, "") << "no load error";
            for (const auto& needle : c.needles) {
                EXPECT_NE(got.find(needle), std::string::npos)
                    << needle << " in " << got.substr(0, 2000);
            }
            continue;
        }

        // A program that must show its menu runs alone, so that no other window covers it.
        if (c.exit_code == 0) finish();
        fs::copy_file(HM_EXECUTABLE, f->exe());
        test_support::ProcessLimits limits;
        if (!kSanitized) limits.address_space_bytes = kProgramAddressSpace;
        const std::string source = fs::exists(f->source()) ? f->source().string() : "";
        auto p = std::make_unique<Process>(
            f->exe(), f->dir.path(),
            std::map<std::string, std::string>{{"HARROWMEREFEN_SOURCE_DIR", source}}, limits);
        runs.push_back({&c, std::move(f), std::move(p)});
        if (runs.size() == kAtOnce || c.exit_code == 0) finish();
    }
    finish();
}

}  // namespace
