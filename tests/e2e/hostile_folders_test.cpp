// Damaged and hostile resource folders, each built small here: the real program on each of
// them must end in an orderly fatal stop (exit 101, a message naming what failed) or start,
// in bounded memory, never with a signal. The readers the program does not reach on its menu
// (some not called yet, the terrain only in a fight) are run in a child of their own and must
// return their result; so is one load under an address space too small for it, which must
// end in the orderly stop of a failed allocation.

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
#include "dosfmt/terrain.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/error.hpp"
#include "files/palettes.hpp"
#include "files/screen.hpp"
#include "files/terrain.hpp"
#include "game.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/conf.hpp"
#include "platform/framework/context.hpp"
#include "platform/framework/limits.hpp"
#include "platform/out_of_memory.hpp"
#include "platform/ron/reader.hpp"
#include "platform/store/store.hpp"
#include "platform/yaml/yaml.hpp"
#include "support/memory.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"
#include "support/zip.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::Process;
using test_support::TempDir;

using test_support::kSanitized;

// What a run may use at most (resident, at its peak), and the address space that stops a
// bomb in the child long before the machine notices (the OpenGL driver reserves far more
// address space than it uses: some 1.6 GB with llvmpipe on 8 processors, of which about
// 100 MB are resident).
constexpr std::uint64_t kPeakMemory = std::uint64_t{256} << 20;
constexpr std::uint64_t kProgramAddressSpace = std::uint64_t{2} << 30;
// A sheet of the largest side within the atlas budget costs that budget twice at its peak:
// its colour image is made in memory, then copied by the driver into a texture.
constexpr std::uint64_t kPeakMemoryWithLargestSheet = kPeakMemory + 2 * objects::kMaxAtlasBytes;

// A fight on the sample folder: the program, its four knights and the fight's images, with
// what a reader's budget lets one file add, stay well below this.
constexpr std::uint64_t kPeakMemoryInAFight = std::uint64_t{1} << 30;
// A fight with two sheets of the largest side, resident and reserved by the driver: more
// address space than the menu needs, less than the machine has.
constexpr std::uint64_t kFightAddressSpace = std::uint64_t{3} << 30;

// The largest side within the atlas budget, and the next.
constexpr std::int32_t kLargestSide = 5181;
static_assert(objects::atlas_bytes(kLargestSide) <= objects::kMaxAtlasBytes &&
              objects::atlas_bytes(kLargestSide + 1) > objects::kMaxAtlasBytes);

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
                     "images: [Image(sheet: \"extra.cel\", image: 0, x: 200, y: 150), ");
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

std::string texture_size_of_cursor(Folder& f, std::int32_t side) {
    return replaced(f.files["dos_files.ron"], "file: \"sel.cel\", texture_size: 32",
                    "file: \"sel.cel\", texture_size: " + std::to_string(side));
}

// A picture with a palette of 2^exponent colours.
std::string picture_of_colours(unsigned exponent) {
    std::vector<std::uint16_t> palette(std::size_t{1} << exponent, 0x000);
    palette[1] = 0x888;
    const std::vector<std::size_t> pixels(64000, 1);
    const auto bytes = dosfmt::write_piv(palette, dosfmt::piv_body(pixels, 4));
    return std::string(bytes.begin(), bytes.end());
}

// The sample folder, as the generator wrote it for the build.
std::map<std::string, std::string> sample_folder() {
    const fs::path root = fs::path(HM_BINARY_DIR) / "resources";
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = read_file(e.path());
    }
    return out;
}

// A collision-point file of `bytes` made of valid blocks only: copies of `blocks` (whose last
// block of a name wins, so the points read stay those of `blocks`), then a block of empty
// entries for a sheet no one draws that fills it up to the byte.
std::string collide_of(const std::string& blocks, std::size_t bytes) {
    std::string text;
    while (text.size() + blocks.size() + 16 <= bytes) text += blocks;
    const std::size_t rest = bytes - text.size();  // 16 or more
    const std::size_t name = (rest - 9) % 3;       // "p.cel\n" + "99\n" is 9 bytes
    text += "p" + std::string(name, 'x') + ".cel\n";
    while (text.size() + 3 < bytes) text += "00\n";
    text += "99\n";
    return text;
}

// `text` padded with a comment (# in YAML, // in the object notation) to `bytes` in all.
std::string padded(std::string text, std::size_t bytes, const std::string& comment) {
    text += comment;
    if (text.size() < bytes) text.append(bytes - text.size() - 1, 'x');
    text += '\n';
    return text;
}

// A terrain file whose body decodes to `bytes`: scenery pieces, their end record, then padding.
std::vector<std::uint8_t> terrain_of_body(std::size_t bytes) {
    const std::size_t pieces = (bytes - 2 - 6) / 6;
    std::vector<dosfmt::TerrainRecord> records(pieces, dosfmt::TerrainRecord{3, 1, 10, 20});
    records.push_back({0xFF, 0, 0, 0});
    std::vector<std::uint8_t> body = dosfmt::terrain_body({}, records);
    body.resize(bytes, 0);
    return dosfmt::write_terrain_file(body);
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
    // Set for a reader the program does not reach on its menu: run in a forked child on the
    // folder's resources, it returns the text of its result (its error, or what it loaded).
    std::function<std::string(platform::framework::Context&, platform::store::Store&)> loader{};
    // The most the run may hold resident at its peak.
    std::uint64_t peak = kPeakMemory;
    // For a loader: the address space it may take beyond what the test holds at the fork.
    std::uint64_t loader_address_space = kPeakMemory;
    // For a loader: the exit code of its child (101 for an orderly fatal stop, whose standard
    // error then holds the needles).
    int loader_exit_code = 0;
    // Made from the sample folder in place of the base folder.
    bool sample = false;
    // For a sample folder: once the menu shows, a fight of this many players is started from
    // it; a program that must go on then shows the fight.
    int fight_players = 0;
    std::uint64_t address_space = kProgramAddressSpace;
};

// A case on the sample folder in which a four-knight fight is started.
Case four_knight_fight(std::string name, std::function<void(Folder&)> make, int exit_code,
                       std::vector<std::string> needles) {
    Case c{std::move(name), std::move(make), exit_code, std::move(needles)};
    c.sample = true;
    c.fight_players = 4;
    c.peak = kPeakMemoryInAFight;
    return c;
}

// The menu's background picture with a palette of 2^17 colours, one power past the bound.
Case picture_past_the_colour_bound(std::string name) {
    return {std::move(name),
            [](Folder& f) {
                f.files["gravelorn/title.piv"] = picture_of_colours(17);
                f.write_resources(f.resources());
            },
            101,
            {"unable to load piv image title", "2^17 colours is more than the 65536"}};
}

std::string palette_error(platform::framework::Context& ctx, platform::store::Store& store) {
    auto palettes =
        store.get<files::PaletteMap>(platform::store::ResourceKey("/palettes.yaml"), ctx);
    if (palettes) return "";
    return palettes.error().debug_form();
}

std::string terrain_result(platform::framework::Context& ctx, platform::store::Store& store) {
    auto terrain =
        store.get<files::terrain::TerrainFile>(platform::store::ResourceKey("wa1.t"), ctx);
    if (!terrain) return terrain.error().debug_form();
    return "loaded " + std::to_string((*terrain)->objects.size()) + " scenery pieces";
}

std::string cursor_sheet(platform::framework::Context& ctx, platform::store::Store& store) {
    platform::out_of_memory::install();
    auto atlas = store.get<objects::TextureAtlas>(platform::store::ResourceKey("sel.cel"), ctx,
                                                  &objects::TextureAtlas::load_from_dos_files);
    return atlas ? "loaded" : atlas.error().debug_form();
}

void with_terrain(Folder& f, std::size_t body_bytes) {
    f.files["dos_files.ron"] = replaced(f.files["dos_files.ron"], "terrain: {}",
                                        "terrain: {\"wa1.t\": Terrain(file: \"wa1.t\", "
                                        "terrain: Forest)}");
    const auto bytes = terrain_of_body(body_bytes);
    f.files["gravelorn/wa1.t"] = std::string(bytes.begin(), bytes.end());
    f.write_resources(f.resources());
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

// The budgets of the decoded data, each at its largest accepted size and one past it.
std::vector<Case> budget_cases() {
    const std::size_t ron_max = platform::ron::kMaxTextBytes;
    const std::size_t yaml_max = platform::yaml::kMaxTextBytes;
    const std::string ron_budget = "more than the " + std::to_string(ron_max);
    const std::string yaml_budget = "more than the " + std::to_string(yaml_max);
    const std::string atlas_budget =
        "more than the budget of " + std::to_string(objects::kMaxAtlasBytes) + " bytes";
    const std::size_t conf_max = platform::framework::kMaxConfBytes;
    const std::size_t collide_max = files::collide::kMaxCollideBytes;
    const auto sample_collide = [](Folder& f) -> std::string& {
        return f.files["gravelorn/collide.hit"];
    };
    Case largest_sheets = four_knight_fight(
        "knight.cel and sword.cel at texture_size 5181 in a four-knight fight",
        [](Folder& f) {
            for (const std::string sheet : {"knight.cel", "sword.cel"}) {
                const std::string side = sheet == "knight.cel" ? "512" : "128";
                const std::string ron = "file: \"" + sheet + "\", texture_size: ";
                const std::string yaml = "file: \"" + sheet + "\"\n    texture_size: ";
                f.files["dos_files.ron"] =
                    replaced(f.files["dos_files.ron"], ron + side, ron + "5181");
                f.files["files.yaml"] = replaced(f.files["files.yaml"], yaml + side, yaml + "5181");
            }
            f.write_resources(f.resources());
        },
        101,
        {"in palette", "more than the budget of " + std::to_string(game::kMaxImageCacheBytes) +
                           " bytes for all images"});
    largest_sheets.address_space = kFightAddressSpace;
    return {
        {"a conf.toml of 64 KiB, the longest",
         [conf_max](Folder& f) {
             f.files["conf.toml"] = padded("[window]\nwidth = 800\n", conf_max, "#");
             f.write_resources(f.resources());
         },
         0,
         {}},
        {"a conf.toml of 64 KiB and a byte",
         [conf_max](Folder& f) {
             f.files["conf.toml"] = padded("[window]\nwidth = 800\n", conf_max + 1, "#");
             f.write_resources(f.resources());
         },
         101,
         {"/conf.toml: " + std::to_string(conf_max + 1) + " bytes, more than the " +
          std::to_string(conf_max) + " a settings file may have"}},
        four_knight_fight("a collide.hit of valid blocks of 1 MiB, the longest, in a fight",
                          [collide_max, sample_collide](Folder& f) {
                              sample_collide(f) = collide_of(sample_collide(f), collide_max);
                              f.write_resources(f.resources());
                          },
                          0, {}),
        four_knight_fight("a collide.hit of valid blocks of 1 MiB and a byte, in a fight",
                          [collide_max, sample_collide](Folder& f) {
                              sample_collide(f) = collide_of(sample_collide(f), collide_max + 1);
                              f.write_resources(f.resources());
                          },
                          101,
                          {"Error loading collision boxes",
                           std::to_string(collide_max + 1) + " bytes, more than the " +
                               std::to_string(collide_max) + " bytes"}),
        largest_sheets,
        {"the cursor sheet at texture_size 16384, the largest texture side",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_cursor(f, 16384);
             f.write_resources(f.resources());
         },
         101,
         {"\"sel.cel\"", "texture_size 16384", atlas_budget}},
        {"the cursor sheet at texture_size 5182, one past the atlas budget",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_cursor(f, kLargestSide + 1);
             f.write_resources(f.resources());
         },
         101,
         {"\"sel.cel\"", "texture_size 5182", atlas_budget}},
        {"the cursor sheet at texture_size 5181, the largest within the atlas budget",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_cursor(f, kLargestSide);
             f.write_resources(f.resources());
         },
         0,
         {},
         {},
         kPeakMemoryWithLargestSheet},
        {"a menu sheet at texture_size 5181 through files.yaml",
         [](Folder& f) {
             f.add_yaml_sheet("{file: sel.cel, texture_size: 5181}");
             f.write_resources(f.resources());
         },
         0,
         {},
         {},
         kPeakMemoryWithLargestSheet},
        {"the cursor sheet at texture_size 5181 with no memory to spare",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_cursor(f, kLargestSide);
             f.write_resources(f.resources());
         },
         0,
         {"out of memory while loading \"sel.cel\""},
         cursor_sheet,
         kPeakMemory,
         std::uint64_t{16} << 20,
         101},
        {"a menu background of 2^16 colours, the most a picture may have",
         [](Folder& f) {
             f.files["gravelorn/title.piv"] = picture_of_colours(16);
             f.write_resources(f.resources());
         },
         0,
         {}},
        picture_past_the_colour_bound("a menu background of 2^17 colours"),
        {"a terrain body of 1 MiB, the largest",
         [](Folder& f) { with_terrain(f, std::size_t{1} << 20); },
         0,
         {"loaded 174761 scenery pieces"},
         terrain_result},
        {"a terrain body of 1 MiB and a byte",
         [](Folder& f) { with_terrain(f, (std::size_t{1} << 20) + 1); },
         0,
         {"Loader(Io(", "more than the 1048576 bytes"},
         terrain_result},
        {"a menu text of 1024 bytes, the longest",
         [](Folder& f) {
             f.files["menu.ron"] = replaced(f.files["menu.ron"], "\"Fight\"",
                                            "\"" + std::string(files::kMaxTextBytes, 'W') + "\"");
             f.write_resources(f.resources());
         },
         0,
         {}},
        {"a dos_files.ron of 4 MiB, the longest",
         [ron_max](Folder& f) {
             // Short keys make the most entries, and a map of them the largest records.
             std::string scenes = "scenes: {";
             for (std::size_t i = 0; scenes.size() < ron_max - 4096; ++i) {
                 scenes += "\"" + std::to_string(i) + "\": \"\", ";
             }
             f.files["dos_files.ron"] =
                 padded(replaced(f.files["dos_files.ron"], "scenes: {", scenes), ron_max, "//");
             f.write_resources(f.resources());
         },
         0,
         {}},
        {"a dos_files.ron of 4 MiB and a byte",
         [ron_max](Folder& f) {
             f.files["dos_files.ron"] = padded(f.files["dos_files.ron"], ron_max + 1, "//");
             f.write_resources(f.resources());
         },
         101,
         {"error loading wa1", ron_budget}},
        {"a files.yaml of 256 KiB, the longest",
         [yaml_max](Folder& f) {
             f.add_yaml_sheet("{file: sel.cel, texture_size: 32}");
             std::string list = "pad: [1";
             while (list.size() < yaml_max - 4096) list += ",1";
             f.files["files.yaml"] = padded(f.files["files.yaml"] + list + "]\n", yaml_max, "#");
             f.write_resources(f.resources());
         },
         0,
         {}},
        {"a files.yaml of 256 KiB and a byte",
         [yaml_max](Folder& f) {
             f.add_yaml_sheet("{file: sel.cel, texture_size: 32}");
             f.files["files.yaml"] = padded(f.files["files.yaml"], yaml_max + 1, "#");
             f.write_resources(f.resources());
         },
         101,
         {"error loading texture atlas", yaml_budget}},
        // The reports' files, far past the bounds: refused as quickly, in as little memory
        // (last, so that no other case finds the memory their text took free in the test).
        {"a 60 MiB conf.toml of one array",
         [](Folder& f) {
             std::string text = "junk = [0";
             while (text.size() < (std::size_t{60} << 20)) text += ",0";
             f.files["conf.toml"] = text + "]\n";
             f.write_resources(f.resources());
         },
         101,
         {"/conf.toml: ", "bytes, more than the " + std::to_string(conf_max)}},
        four_knight_fight("a collide.hit of valid blocks of 60 MiB, in a fight",
                          [sample_collide](Folder& f) {
                              sample_collide(f) =
                                  collide_of(sample_collide(f), std::size_t{60} << 20);
                              f.write_resources(f.resources());
                          },
                          101, {"Error loading collision boxes", "more than the 1048576 bytes"}),
    };
}

// Every bound that a file is held to, one byte (or one step) past it: the program stops with a
// line that names the file, as its folder or its index names it, together with the bound.
std::vector<Case> one_past_the_bound_cases() {
    const std::size_t ron_max = platform::ron::kMaxTextBytes;
    const std::size_t yaml_max = platform::yaml::kMaxTextBytes;
    const std::size_t conf_max = platform::framework::kMaxConfBytes;
    const std::size_t collide_max = files::collide::kMaxCollideBytes;
    const std::size_t terrain_max = std::size_t{1} << 20;
    const auto text_over = [](const std::string& file, std::size_t max) {
        return file + ": a text of " + std::to_string(max + 1) + " bytes, more than the " +
               std::to_string(max);
    };
    // A metadata file of the base folder, or of the sample folder in a fight, padded past the
    // bound of its reader.
    const auto padded_file = [](const std::string& file, std::size_t bytes,
                                const std::string& comment) {
        return [=](Folder& f) {
            f.files[file] = padded(f.files[file], bytes, comment);
            f.write_resources(f.resources());
        };
    };
    return {
        {"/conf.toml",
         padded_file("conf.toml", conf_max + 1, "#"),
         101,
         {"/conf.toml: " + std::to_string(conf_max + 1) + " bytes, more than the " +
          std::to_string(conf_max)}},
        {"/dos_files.ron",
         padded_file("dos_files.ron", ron_max + 1, "//"),
         101,
         {text_over("/dos_files.ron", ron_max)}},
        {"/menu.ron",
         padded_file("menu.ron", ron_max + 1, "//"),
         101,
         {text_over("/menu.ron", ron_max)}},
        {"/menu.ron, a text of 1025 bytes",
         [](Folder& f) {
             f.files["menu.ron"] =
                 replaced(f.files["menu.ron"], "\"Fight\"",
                          "\"" + std::string(files::kMaxTextBytes + 1, 'W') + "\"");
             f.write_resources(f.resources());
         },
         101,
         {"/menu.ron: a text of " + std::to_string(files::kMaxTextBytes + 1) +
          " bytes, more than the " + std::to_string(files::kMaxTextBytes)}},
        {"/files.yaml",
         [yaml_max](Folder& f) {
             f.add_yaml_sheet("{file: sel.cel, texture_size: 32}");
             f.files["files.yaml"] = padded(f.files["files.yaml"], yaml_max + 1, "#");
             f.write_resources(f.resources());
         },
         101,
         {text_over("/files.yaml", yaml_max)}},
        {"/palettes.yaml, read for a menu without a background picture",
         [yaml_max](Folder& f) {
             f.files["menu.ron"] =
                 replaced(f.files["menu.ron"], "background: Some(\"title\")", "background: None");
             f.files["palettes.yaml"] = padded(f.files["palettes.yaml"], yaml_max + 1, "#");
             f.write_resources(f.resources());
         },
         101,
         {text_over("/palettes.yaml", yaml_max)}},
        {"a resource file of 64 MiB and a byte",
         [](Folder& f) {
             f.files["gravelorn/title.piv"] =
                 std::string(platform::framework::kMaxResourceFileBytes + 1, '\0');
             f.write_resources(f.resources());
         },
         101,
         {"/gravelorn/title.piv",
          "more than the limit of " + std::to_string(platform::framework::kMaxResourceFileBytes)}},
        picture_past_the_colour_bound("a picture of 2^17 colours"),
        {"a sprite sheet one side past the atlas budget",
         [](Folder& f) {
             f.files["dos_files.ron"] = texture_size_of_cursor(f, kLargestSide + 1);
             f.write_resources(f.resources());
         },
         101,
         {"\"sel.cel\"", "texture_size 5182"}},
        four_knight_fight("/knight.ron, in a fight", padded_file("knight.ron", ron_max + 1, "//"),
                          101, {text_over("/knight.ron", ron_max)}),
        four_knight_fight("collide.hit, in a fight",
                          [collide_max](Folder& f) {
                              auto& collide = f.files["gravelorn/collide.hit"];
                              collide = collide_of(collide, collide_max + 1);
                              f.write_resources(f.resources());
                          },
                          101,
                          {"collide.hit: " + std::to_string(collide_max + 1) +
                           " bytes, more than the " + std::to_string(collide_max)}),
        four_knight_fight("the first fight's terrain file wa1.t, in a fight",
                          [terrain_max](Folder& f) {
                              const auto bytes = terrain_of_body(terrain_max + 1);
                              f.files["gravelorn/wa1.t"] = std::string(bytes.begin(), bytes.end());
                              f.write_resources(f.resources());
                          },
                          101,
                          {"wa1.t: corrupt LZ77 stream: it decodes to more than the " +
                           std::to_string(terrain_max) + " bytes"}),
    };
}

// Runs `loader` in a forked child under the memory bound; its result text goes to `out`, its
// standard error to `err`. Returns the child's exit code, or -signal.
int run_loader(const Case& c, const Folder& f, const fs::path& out, const fs::path& err) {
    const std::uint64_t bound = test_support::address_space_bytes() + c.loader_address_space;
    // Nothing buffered may be written twice, by the child's fatal stop too.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::FILE* e = std::freopen(err.c_str(), "w", stderr); e == nullptr) ::_exit(3);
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

// The share of a grid over the fight's 320 x 200 pixels whose colour on the screen is that
// of the fight's background picture "wab1" of the sample folder: all but what the knights
// and the scenery cover once the fight shows, little of it on the menu.
double share_of_fight_background(const test_support::Screenshot& s, const piv::Piv& wab1) {
    int same = 0, all = 0;
    for (std::uint32_t y = 5; y < 200; y += 10) {
        for (std::uint32_t x = 5; x < 320; x += 10) {
            const auto& want = wab1.palette.at(wab1.pixels.at(y * 320 + x));
            const auto got = s.at(static_cast<int>(2 * x), static_cast<int>(2 * y));
            same += got[0] == want[0] && got[1] == want[1] && got[2] == want[2];
            ++all;
        }
    }
    return static_cast<double>(same) / all;
}

std::shared_ptr<const piv::Piv> sample_fight_background() {
    platform::framework::Filesystem fsys;
    fsys.add_root(fs::path(HM_BINARY_DIR) / "resources");
    auto ctx = platform::framework::Context::headless(std::move(fsys));
    auto store = platform::store::Store::create(".");
    auto wab1 = store->get<piv::Piv>(platform::store::ResourceKey("wab1"), *ctx);
    EXPECT_TRUE(wab1);
    return wab1 ? *wab1 : nullptr;
}

// Checks one program run of case `c`, started on its folder.
void check_program(const Case& c, Process& p, test_support::X11Display& x) {
    SCOPED_TRACE(c.name);
    if (c.exit_code == 0 || c.fight_players > 0) {
        // It must come to show the menu: the base folder's background at the top left, any
        // of the sample folder's picture.
        const auto window = x.find_window(p.pid(), 60s);
        ASSERT_TRUE(window) << p.err();
        const auto menu_shown = [&](const test_support::Screenshot& s) {
            if (!c.sample) return s.at(4, 4) == kBackground;
            for (int y = 0; y < 400; y += 20)
                for (int x0 = 0; x0 < 640; x0 += 20)
                    if (s.at(x0, y) != std::array<std::uint8_t, 3>{0, 0, 0}) return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < deadline && !p.wait(0ms)) {
            shown = menu_shown(x.capture(*window));
            if (!shown) std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(shown) << p.err();
        if (shown && c.fight_players > 0) {
            // From the menu's first row: the number of players, then down to the start.
            std::this_thread::sleep_for(300ms);  // the fade-in over the menu
            std::vector<std::string> keys;
            for (int n = 2; n != c.fight_players; n = n % 4 + 1) keys.emplace_back("Right");
            keys.insert(keys.end(), {"Down", "Down", "space"});
            for (const std::string& key : keys) {
                EXPECT_TRUE(test_support::xdotool(*window, "key " + key)) << key;
                std::this_thread::sleep_for(150ms);
            }
            if (c.exit_code == 0) {
                const auto wab1 = sample_fight_background();
                ASSERT_TRUE(wab1);
                const auto until = std::chrono::steady_clock::now() + 60s;
                bool fighting = false;
                while (!fighting && std::chrono::steady_clock::now() < until && !p.wait(0ms)) {
                    fighting = share_of_fight_background(x.capture(*window), *wab1) > 0.7;
                    if (!fighting) std::this_thread::sleep_for(30ms);
                }
                EXPECT_TRUE(fighting) << "the fight does not show; " << p.err();
            }
        }
        if (c.exit_code == 0) p.signal(SIGTERM);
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
        EXPECT_LT(*p.peak_rss_bytes(), c.peak) << "peak resident memory";
    }
}

void run_table(const std::vector<Case>& all) {
    test_support::X11Display x;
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
        if (c.sample) f->files = sample_folder();
        f->write_resources(f->resources());
        c.make(*f);
        if (testing::Test::HasFatalFailure()) return;

        if (c.loader) {
            // Without an address-space limit nothing runs out.
            if (kSanitized && c.loader_exit_code != 0) continue;
            const fs::path out = f->dir.path() / "loader-result";
            const fs::path err = f->dir.path() / "loader-stderr";
            EXPECT_EQ(run_loader(c, *f, out, err), c.loader_exit_code) << read_file(err);
            const std::string got = c.loader_exit_code == 0 ? read_file(out) : read_file(err);
            std::printf("%-62s load result %s\n", c.name.c_str(), got.substr(0, 60).c_str());
            EXPECT_NE(got, "") << "no result";
            for (const auto& needle : c.needles) {
                EXPECT_NE(got.find(needle), std::string::npos)
                    << needle << " in " << got.substr(0, 2000);
            }
            continue;
        }

        // A program that must show its menu, or be driven into a fight, runs alone, so that no
        // other window covers it.
        const bool alone = c.exit_code == 0 || c.fight_players > 0;
        if (alone) finish();
        fs::copy_file(HM_EXECUTABLE, f->exe());
        test_support::ProcessLimits limits;
        if (!kSanitized) limits.address_space_bytes = c.address_space;
        const std::string source = fs::exists(f->source()) ? f->source().string() : "";
        auto p = std::make_unique<Process>(
            f->exe(), f->dir.path(),
            std::map<std::string, std::string>{{"HARROWMEREFEN_SOURCE_DIR", source}}, limits);
        runs.push_back({&c, std::move(f), std::move(p)});
        if (runs.size() == kAtOnce || alone) finish();
    }
    finish();
}

TEST(HostileFolders, EveryCaseEndsInAnOrderlyWayInBoundedMemory) { run_table(cases()); }

TEST(HostileFolders, TheBudgetsOfDecodedDataHoldAtTheirLargestSizes) { run_table(budget_cases()); }

TEST(HostileFolders, EveryBoundOnePastItStopsWithALineNamingTheFile) {
    run_table(one_past_the_bound_cases());
}

}  // namespace
