#include "sample_data/dataset.hpp"

#include "platform/rect_pack.hpp"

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
    // The smallest power-of-two side into which the program's packer fits the images, in
    // file order, rows padded to 16 pixels as in the files.
    std::vector<platform::rect_pack::Size> sizes;
    for (const SheetImage& s : images)
        sizes.push_back({(s.image.width() + 15) & ~15, s.image.height()});
    int side = 16;
    while (!platform::rect_pack::pack_all(side, sizes)) side *= 2;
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
