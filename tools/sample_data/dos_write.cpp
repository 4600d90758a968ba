// The DOS files of a data set, in the formats the program reads, through the writers of
// tools/dosfmt.
#include <string>

#include "dosfmt/bytes.hpp"
#include "dosfmt/cel.hpp"
#include "dosfmt/collide.hpp"
#include "dosfmt/lz77.hpp"
#include "dosfmt/piv.hpp"
#include "dosfmt/terrain.hpp"
#include "sample_data/folder.hpp"

namespace sample_data {

namespace {

// Copies an image into a row-major index buffer `width` wide. Columns past the image's own width
// stay 0, which pads sprite rows to their multiple of 16.
std::vector<std::size_t> indices(const Image& img, int width) {
    std::vector<std::size_t> out(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(img.height()), 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] = img.at(x, y);
    return out;
}

std::vector<std::uint8_t> piv_file(const Picture& p) {
    // piv_body throws unless this yields exactly 64000 indices, that is a 320 x 200 image. Four
    // planes keep bits 0 to 3 of each index.
    const std::vector<std::size_t> pixels = indices(p.pixels, 320);
    return dosfmt::write_piv(p.palette, dosfmt::piv_body(pixels, 4));
}

std::vector<std::uint8_t> cel_file(const Sheet& s) {
    std::vector<dosfmt::CelPicture> pictures;
    for (const SheetImage& si : s.images) {
        const int padded = (si.image.width() + 15) & ~15;
        const std::vector<std::size_t> wide = indices(si.image, padded);
        // Every sheet image gets mask 0x0F, so four planes. Indices are narrowed to bytes for
        // CelPicture.
        pictures.push_back({static_cast<std::uint16_t>(si.image.width()),
                            static_cast<std::uint16_t>(si.image.height()), 0x0F,
                            std::vector<std::uint8_t>(wide.begin(), wide.end())});
    }
    return dosfmt::write_cel(pictures);
}

std::vector<std::uint8_t> terrain_file(const Terrain& t) {
    std::vector<dosfmt::TerrainRecord> objects;
    for (const TerrainRecord& r : t.records) objects.push_back({r.kind, r.image, r.x, r.y});
    return dosfmt::write_terrain(t.header_values, objects);
}

std::vector<std::uint8_t> collide_file(const DataSet& d) {
    std::vector<dosfmt::CollideBlock> blocks;
    // Blocks follow the map order of the sheets' logical names, and only sheets marked as weapons
    // are included.
    for (const auto& [name, sheet] : d.sheets) {
        if (!sheet.weapons) continue;
        dosfmt::CollideBlock b{sheet.file, {}};
        for (const SheetImage& si : sheet.images) {
            // An empty points list is written as an image without points, because
            // write_collide_hit throws on an entry with no points.
            if (!si.points || si.points->empty()) {
                b.entries.emplace_back(std::nullopt);
                continue;
            }
            std::vector<std::pair<unsigned, unsigned>> pts;
            for (const Point& p : *si.points)
                pts.emplace_back(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y));
            b.entries.emplace_back(std::move(pts));
        }
        blocks.push_back(std::move(b));
    }
    const std::string text = dosfmt::write_collide_hit(blocks);
    return {text.begin(), text.end()};
}

}  // namespace

// Entries are keyed by path, so a later entry with the same path replaces an earlier one. The
// collision file is always written, and it is empty text when no sheet has weapons.
Files dos_files(const DataSet& d) {
    Files files;
    for (const auto& [name, picture] : d.pictures) files[picture.file] = piv_file(picture);
    for (const auto& [name, sheet] : d.sheets) files[sheet.file] = cel_file(sheet);
    for (const Terrain& t : d.terrains) files[t.file] = terrain_file(t);
    files[d.collide_file] = collide_file(d);
    return files;
}

}  // namespace sample_data
