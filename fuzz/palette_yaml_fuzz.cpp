// The palette map of "/palettes.yaml", and the walk of "/files.yaml" by key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/palettes.hpp"
#include "files/yaml_document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)files::PaletteMap::parse_str(text);
    if (const auto document = files::YamlDocument::parse_str(text)) {
        (void)document->find({"objects", "menu.cel", "file"});
    }
    return 0;
}
