// The module of the sprite sheets named in "/files.yaml": the second loader of TextureAtlas,
// TextureAtlas::load_from_files_yaml, declared with the atlas in objects.hpp.

#include "files/dos_loader.hpp"
#include "objects.hpp"

namespace objects {

tl::expected<platform::store::Loaded<TextureAtlas>, files::YamlLoadError>
TextureAtlas::load_from_files_yaml(platform::store::ResourceKey key, platform::store::Store& store,
                                   platform::framework::Context& ctx) {
    return files::load_from_files_yaml<TextureAtlas>(
        key, store, ctx,
        [&](const files::FilesYamlEntry& entry,
            std::vector<std::uint8_t> bytes) -> tl::expected<TextureAtlas, files::YamlLoadError> {
            // The side is read after the file, as the loader's steps go: a bad one, or one past
            // the bounds, stops the program.
            return files::decode_atlas<files::YamlLoadError>(bytes, [&] {
                const std::int32_t side = entry.texture_size();
                files::refuse_oversized_texture(key.text(), side, ctx);
                return side;
            });
        });
}

}  // namespace objects
