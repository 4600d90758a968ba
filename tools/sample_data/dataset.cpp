#include "sample_data/dataset.hpp"

#include <algorithm>

namespace sample_data {

std::size_t Sheet::add(const Image& image, std::optional<std::vector<Point>> points) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Image& other = images[i].image;
        if (other.width() == image.width() && other.height() == image.height() &&
            other.pixels() == image.pixels())
            return i;
    }
    images.push_back({image, std::move(points)});
    return images.size() - 1;
}

int Sheet::texture_size() const {
    // Rows are padded to 16 pixels in the files and in the atlas.
    long area = 0;
    int largest = 1;
    for (const SheetImage& s : images) {
        const int padded = (s.image.width() + 15) & ~15;
        area += static_cast<long>(padded) * s.image.height();
        largest = std::max({largest, padded, s.image.height()});
    }
    // Twice the area leaves the skyline packer room for the ragged heights.
    int side = 16;
    while (side < largest || static_cast<long>(side) * side < 2 * area) side *= 2;
    return side;
}

DataSet build_dataset() {
    DataSet d;
    add_pictures(d);
    add_terrains(d);
    add_fonts(d);
    add_menu_sprites(d);
    add_knight(d);
    add_dagger(d);
    return d;
}

}  // namespace sample_data
