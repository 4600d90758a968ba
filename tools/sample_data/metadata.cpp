/*
 * Turns a DataSet into the text of its metadata files, keyed by path from the resource root. Each
 * helper builds one file as a string with fmt, mostly in a RON-like syntax, with YAML for the
 * files and palettes lists. Entries follow the iteration order of the DataSet's containers, except
 * the knight palette swaps, which follow a fixed list. metadata_files gathers these files together
 * with one animation file per unit kind, stored under the paths that entities.ron lists.
 */
#include "sample_data/metadata.hpp"

#include <fmt/format.h>

#include "sample_data/palette.hpp"

namespace sample_data {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Gives at least three lowercase hex digits, one per 4-bit channel, so 0x35a prints as "0x35a". A
// word above 0xfff prints more digits, because the width is only a minimum.
std::string word(std::uint16_t w) { return fmt::format("0x{:03x}", w); }

std::string dos_files(const DataSet& d) {
    std::string out =
        "// Where each logical name of a DOS data file is found under gravelorn/.\nFiles(\n";
    out += "    scenes: {\n";
    // Scenes map each picture's logical name to its file.
    for (const auto& [name, pic] : d.pictures)
        out += fmt::format("        {}: {},\n", quoted(name), quoted(pic.file));
    out += "    },\n    terrain: {\n";
    for (const Terrain& t : d.terrains)
        out += fmt::format("        {}: Terrain(file: {}, terrain: {}),\n", quoted(t.file),
                           quoted(t.file), t.type);
    out += "    },\n    objects: {\n";
    for (const auto& [name, sheet] : d.sheets)
        out += fmt::format("        {}: TextureAtlasFile(file: {}, texture_size: {}),\n",
                           quoted(name), quoted(sheet.file), sheet.texture_size());
    // The doubled braces print a single closing brace.
    out += fmt::format("    }},\n    collide: {},\n)\n", quoted(d.collide_file));
    return out;
}

std::string files_yaml(const DataSet& d) {
    std::string out = "# The sprite sheets of the menus, the fonts and the units.\nobjects:\n";
    // The same sheet list as the objects block of dos_files, written as YAML.
    for (const auto& [name, sheet] : d.sheets)
        out += fmt::format("  {}:\n    file: {}\n    texture_size: {}\n", quoted(name),
                           quoted(sheet.file), sheet.texture_size());
    return out;
}

// fmt writes the booleans as true or false.
std::string text(const std::string& s, const char* font, bool bordered, bool centered, int x,
                 int y) {
    return fmt::format(
        "        Text(string: {}, font: {}, bordered: {}, centered: {}, x: {}, y: {}),\n",
        quoted(s), quoted(font), bordered, centered, x, y);
}

std::string menu(const DataSet& d) {
    std::string out =
        "// The title screen: four rows, the cursor drawn at the selected one.\nScreen(\n";
    out += fmt::format("    background: Some({}),\n    text: [\n", quoted(d.menu_background));
    out += text("Harrowmere Fen", "bold.f", true, true, 0, 10);
    out += text("Players", "bold.f", true, false, 90, 83);
    out += text("Blood", "bold.f", true, false, 90, 108);
    out += text("Fight", "bold.f", true, false, 90, 150);
    out += text("Credits", "bold.f", true, false, 90, 170);
    out += text("Arrows choose and change, Space on Fight starts", "small.f", false, true, 0, 191);
    out += text("Free sample data set", "small.f", false, true, 0, 34);
    out += "    ],\n    images: [\n";
    // Images 0 and 3 of the trogg sheet stand on either side of the screen on the same row, y 118.
    out += "        Image(sheet: \"troggsp2.cel\", image: 0, x: 8, y: 118),\n";
    out += "        Image(sheet: \"troggsp2.cel\", image: 3, x: 268, y: 118),\n";
    out += "    ],\n";
    // The cursor starts at y 85, level with the Players row at y 83, and its x comes from
    // kCursorX.
    out += fmt::format("    cursor: Image(sheet: \"sel.cel\", image: 0, x: {}, y: 85),\n)\n",
                       kCursorX);
    return out;
}

std::string colour_list(const Palette& p) {
    std::string out = "[";
    // Gives a list such as "[0x000, 0x123]", or "[]" for an empty palette.
    for (std::size_t i = 0; i < p.size(); ++i) out += (i ? ", " : "") + word(p[i]);
    return out + "]";
}

std::string palettes_yaml() {
    std::string out =
        "# Colour words 0xRGB. \"default\" serves a menu without a background picture;\n"
        "# each knight's three words replace entries 6 to 8 of its base palette.\n";
    out += "default: " + colour_list(kNight) + "\n";
    for (const auto& [name, colours] : kKnightColours)
        out += name + ": " + colour_list(colours) + "\n";
    return out;
}

// Writes the index: word pairs in ascending index order, the order of the std::map; an empty map
// gives "{}".
std::string overrides(const std::map<int, std::uint16_t>& m) {
    std::string out = "{";
    bool first = true;
    for (const auto& [index, w] : m) {
        out += fmt::format("{}{}: {}", first ? "" : ", ", index, word(w));
        first = false;
    }
    return out + "}";
}

// Adds 6 to each 4-bit channel and caps it at 15, so 0x35a becomes 0x9bf.
std::uint16_t lighter(std::uint16_t w) {
    auto up = [](int n) { return std::min(15, n + 6); };
    return static_cast<std::uint16_t>((up((w >> 8) & 15) << 8) | (up((w >> 4) & 15) << 4) |
                                      up(w & 15));
}

std::string palettes_ron() {
    std::string out = "// Colour swaps per asset; TroggSpear makes the knights' base palette.\n{\n";
    // This list, not the map, sets the order of the entries and which names are looked up, so each
    // name must be present in kKnightColours for at() to find it.
    const std::pair<const char*, const char*> knights[] = {{"Blue", "blue_knight"},
                                                           {"Orange", "orange_knight"},
                                                           {"Red", "red_knight"},
                                                           {"Green", "green_knight"},
                                                           {"Black", "black_knight"}};
    for (const auto& [asset, name] : knights) {
        const Palette& c = kKnightColours.at(name);
        out +=
            fmt::format("    {}Knight: {},\n", asset, overrides({{6, c[0]}, {7, c[1]}, {8, c[2]}}));
    }
    // The flash variants swap the same entries 6 to 8, with each colour lightened.
    for (const auto& [asset, name] : knights) {
        const Palette& c = kKnightColours.at(name);
        out += fmt::format("    {}FlashKnight: {},\n", asset,
                           overrides({{6, lighter(c[0])}, {7, lighter(c[1])}, {8, lighter(c[2])}}));
    }
    out += "    TroggSpear: " + overrides(kTroggSpear) + ",\n";
    // The four terrain palettes swap no colours.
    out += "    Grassland: {},\n    Forest: {},\n    Swampland: {},\n    Wasteland: {},\n}\n";
    return out;
}

std::string animation_file(const AnimationFile& anims) {
    std::string out = "{\n";
    for (const auto& [name, a] : anims) {
        out += fmt::format("    {}: Animation(\n        frames: [\n", quoted(name));
        for (const Frame& f : a.frames) {
            out += "            Frame(images: [\n";
            for (const Part& p : f.images)
                out += fmt::format(
                    "                Image(sheet: {}, image: {}, x: {}, y: {}, image_type: {}),\n",
                    quoted(p.sheet), p.image, p.x, p.y, p.type);
            out += "            ]),\n";
        }
        out += "        ],\n";
        // order is written only when it is set; otherwise the field is left out.
        if (a.order) {
            out += "        order: Some([";
            for (std::size_t i = 0; i < a.order->size(); ++i)
                out += fmt::format("{}{}", i ? ", " : "", (*a.order)[i]);
            out += "]),\n";
        }
        out += "    ),\n";
    }
    return out + "}\n";
}

std::string rows(const std::vector<std::vector<std::pair<int, int>>>& table) {
    std::string out = "[\n";
    for (const auto& row : table) {
        out += "            [";
        for (std::size_t i = 0; i < row.size(); ++i)
            out +=
                fmt::format("{}Vector(i: {}, j: {})", i ? ", " : "", row[i].first, row[i].second);
        out += "],\n";
    }
    return out + "        ]";
}

std::string movement(const DataSet& d) {
    std::string out =
        "// Walking steps: rows left/up, none, right/down; one entry per step of the cycle.\n{\n";
    for (const auto& [kind, s] : d.movement)
        out +=
            fmt::format("    {}: StepDistance(\n        x_axis: {},\n        y_axis: {},\n    ),\n",
                        quoted(kind), rows(s.x_axis), rows(s.y_axis));
    return out + "}\n";
}

std::string damage(const DataSet& d) {
    std::string out = "// Damage per attack animation; a chop deals twice its entry.\n{\n";
    for (const auto& [kind, table] : d.damage) {
        // The doubled brace prints a single opening brace.
        out += fmt::format("    {}: {{\n", quoted(kind));
        for (const auto& [anim, points] : table)
            out += fmt::format("        {}: {},\n", quoted(anim), points);
        out += "    },\n";
    }
    return out + "}\n";
}

std::string entities(const DataSet& d) {
    std::string out = "// The animation file of each unit kind.\n{\n";
    for (const auto& [kind, anims] : d.animations)
        out += fmt::format("    {}: {},\n", quoted(kind), quoted("/" + kind + ".ron"));
    return out + "}\n";
}

}  // namespace

std::map<std::string, std::string> metadata_files(const DataSet& d) {
    std::map<std::string, std::string> files;
    files["/dos_files.ron"] = dos_files(d);
    files["/files.yaml"] = files_yaml(d);
    files["/menu.ron"] = menu(d);
    files["/palettes.yaml"] = palettes_yaml();
    files["/palettes.ron"] = palettes_ron();
    files["/entities.ron"] = entities(d);
    files["/damage.ron"] = damage(d);
    files["/movement.ron"] = movement(d);
    // One animation file per unit kind, keyed to match the paths in entities.ron.
    for (const auto& [kind, anims] : d.animations)
        files["/" + kind + ".ron"] = animation_file(anims);
    return files;
}

}  // namespace sample_data
