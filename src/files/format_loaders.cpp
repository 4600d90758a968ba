// The members of the DOS formats that speak the loaders' language: the store loaders of
// pictures and atlases through "/dos_files.ron", and the colour swaps of "/palettes.ron",
// whose error is a LoadError. They are built with the loaders, so that the decoders in
// piv.cpp and objects.cpp link without the store, the framework or the metadata files.

#include <fmt/format.h>

#include "files/dos_files.hpp"
#include "files/dos_loader.hpp"
#include "files/error.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/debug_form.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/context.hpp"

namespace files {

void refuse_oversized_texture(std::string_view sheet, std::int32_t texture_size,
                              const platform::framework::Context& ctx) {
    const std::int32_t largest = ctx.max_texture_side();
    if (texture_size > largest) {
        platform::fatal(fmt::format(
            "the sprite sheet {} asks for texture_size {}, larger than the largest texture side {}",
            platform::debug::quote(sheet), texture_size, largest));
    }
    const std::uint64_t bytes = objects::atlas_bytes(texture_size);
    if (bytes > objects::kMaxAtlasBytes) {
        platform::fatal(fmt::format(
            "the sprite sheet {} asks for texture_size {}: its atlas would take {} bytes "
            "(colour indices and colour image), more than the budget of {} bytes for one sheet",
            platform::debug::quote(sheet), texture_size, bytes, objects::kMaxAtlasBytes));
    }
}

}  // namespace files

namespace piv {

tl::expected<Piv, files::LoadError> Piv::swap_colours(Piv piv, const ColourOverrides& overrides) {
    for (const auto& [index, word] : overrides) {
        if (index >= piv.raw_palette.size()) {
            return tl::unexpected(files::LoadError::ColourSwapFailed{
                fmt::format("Tried swapping the {}th colour when the palette only has {} colours",
                            index, piv.raw_palette.size())});
        }
        piv.raw_palette[index] = word;
    }
    return piv;
}

tl::expected<platform::store::Loaded<Piv>, files::LoadError> Piv::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store& store,
    platform::framework::Context& ctx) {
    return files::load_from_dos_files<Piv>(
        key, store, ctx, &files::Files::scenes,
        [](const std::string&,
           std::vector<std::uint8_t> bytes) -> tl::expected<Piv, files::LoadError> {
            auto piv = Piv::read(bytes);
            if (!piv) return tl::unexpected(files::LoadError::Io{std::move(piv.error())});
            return std::move(*piv);
        });
}

}  // namespace piv

namespace objects {

tl::expected<platform::store::Loaded<TextureAtlas>, files::LoadError>
TextureAtlas::load_from_dos_files(platform::store::ResourceKey key, platform::store::Store& store,
                                  platform::framework::Context& ctx) {
    return files::load_from_dos_files<TextureAtlas>(
        key, store, ctx, &files::Files::objects,
        [&](const files::TextureAtlasFile& entry,
            std::vector<std::uint8_t> bytes) -> tl::expected<TextureAtlas, files::LoadError> {
            // The index gives the side before the file is read: a side past the bounds stops
            // the program before anything of the file is decoded.
            files::refuse_oversized_texture(key.text(), entry.texture_size, ctx);
            return files::decode_atlas<files::LoadError>(bytes, [&] { return entry.texture_size; });
        });
}

}  // namespace objects
