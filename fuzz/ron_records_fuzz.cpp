// Every record type of the ".ron" metadata files, decoded from the same input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/animation.hpp"
#include "files/damage.hpp"
#include "files/dos_files.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "files/screen.hpp"

// Each parser gets the same bytes and every result is thrown away, so a rejected input is normal
// and only a crash or a checker report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)files::Files::parse_str(text);
    (void)files::Screen::parse_str(text);
    (void)files::AnimationMap::parse_str(text);
    (void)files::MovementMap::parse_str(text);
    (void)files::DamageMap::parse_str(text);
    (void)files::EntityFileMap::parse_str(text);
    (void)files::AssetPaletteMap::parse_str(text);
    // A bare reader skips one value of any shape, and finish runs only when that skip succeeded,
    // driving the reader apart from any record layout.
    platform::ron::Reader reader(text);
    if (reader.skip_value()) (void)reader.finish();
    return 0;
}
