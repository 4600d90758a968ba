// The whole sample resource folder as values, before anything is written.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sample_data/image.hpp"

namespace sample_data {

// One image of a sprite sheet, with its weapon points when it is a blade.
struct SheetImage {
    Image image;
    std::optional<std::vector<Point>> points;
};

struct Sheet {
    std::string file;  // under gravelorn/
    std::vector<SheetImage> images;
    bool weapons = false;  // listed in collide.hit

    // The index of `image`, adding it unless an identical one is already there.
    std::size_t add(const Image& image, std::optional<std::vector<Point>> points = std::nullopt);
    // The smallest power-of-two atlas side that holds the images comfortably.
    int texture_size() const;
};

// A full-screen picture of 320 x 200 indices with its 16 colour words.
struct Picture {
    std::string file;
    std::vector<std::uint16_t> palette;
    Image pixels{320, 200};
};

struct TerrainRecord {
    std::uint8_t kind = 0;  // 3: the terrain's own sheet, 0xFE: skipped, others: "fo2"
    std::uint8_t image = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

struct Terrain {
    std::string file;
    std::string type;  // Grassland, Forest, Swampland or Wasteland
    std::vector<std::uint16_t> header_values;
    std::vector<TerrainRecord> records;  // without the end record
};

// Animation records as the animation files hold them.
struct Part {
    std::string sheet;
    std::size_t image = 0;
    int x = 0;
    int y = 0;
    std::string type;  // NonSolid, Collidee, Collider, Blood or BloodStain
};
struct Frame {
    std::vector<Part> images;
};
struct Animation {
    std::vector<Frame> frames;
    std::optional<std::vector<int>> order;
};
using AnimationFile = std::map<std::string, Animation>;

// Walking step tables of one unit kind: three rows per axis, (i, j) steps.
struct Steps {
    std::vector<std::vector<std::pair<int, int>>> x_axis;
    std::vector<std::vector<std::pair<int, int>>> y_axis;
};

struct DataSet {
    std::map<std::string, Picture> pictures;  // logical name -> picture
    std::map<std::string, Sheet> sheets;      // logical name -> sprite sheet (fonts too)
    std::vector<Terrain> terrains;
    std::map<std::string, AnimationFile> animations;  // unit kind -> its animations
    std::map<std::string, Steps> movement;
    std::map<std::string, std::map<std::string, std::uint32_t>> damage;
    std::string menu_background;
    std::string collide_file = "collide.hit";
};

// Builders, one per subject.
void add_knight(DataSet& data);
void add_dagger(DataSet& data);
void add_pictures(DataSet& data);
void add_terrains(DataSet& data);
void add_fonts(DataSet& data);
void add_menu_sprites(DataSet& data);

DataSet build_dataset();

}  // namespace sample_data
