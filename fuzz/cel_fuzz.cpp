// A sprite file, read and packed into a 256 x 256 atlas.
#include <cstddef>
#include <cstdint>

#include "objects.hpp"

// Any image read must hold exactly padded_width * height pixels, with a padded width that is a
// multiple of 16 and no narrower than the width. An atlas that fits must place one rectangle per
// image. Not fitting 256 x 256 is allowed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto images = objects::read_cel_file({data, size});
    if (!images) return 0;
    for (const auto& image : *images) {
        if (image.pixels.size() != image.padded_width * image.height ||
            image.padded_width % 16 != 0 || image.width > image.padded_width) {
            __builtin_trap();
        }
    }
    auto atlas = objects::build_texture_atlas(*images, 256);
    if (atlas && atlas->rects.size() != images->size()) __builtin_trap();
    return 0;
}
