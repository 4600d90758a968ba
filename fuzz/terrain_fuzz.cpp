/*
 * Reads the input as a Wasteland terrain file, and traps when any object it yields has an image
 * index above 255 or a coordinate above 65535.
 */
#include <cstddef>
#include <cstdint>

#include "files/terrain.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto terrain = files::terrain::TerrainFile::read({data, size}, files::TerrainType::Wasteland);
    if (terrain) {
        for (const auto& object : terrain->objects) {
            if (object.image_index > 255 || object.x > 65535 || object.y > 65535) __builtin_trap();
        }
    }
    return 0;
}
