/*
 * Feeds raw bytes to the collision-file parser. An accepted file must have no entry with a maximum
 * beyond 999, and a refusal must still give its debug form.
 */
#include <cstddef>
#include <cstdint>

#include "files/collide.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto boxes = files::collide::parse_collide_hit(std::span<const std::uint8_t>(data, size));
    if (boxes) {
        for (const auto& [name, entries] : boxes->sheets) {
            for (const auto& entry : entries) {
                if (entry && (entry->max_x > 999 || entry->max_y > 999)) __builtin_trap();
            }
        }
    } else {
        (void)boxes.error().debug_form();
    }
    return 0;
}
