/*
 * Store loaders for DamageMap and EntityFileMap. Both ignore the store argument and read the file
 * for the key through load_metadata.
 */
#include "files/damage.hpp"

#include "files/metadata_loader.hpp"

namespace files {

tl::expected<platform::store::Loaded<DamageMap>, MetadataLoadError> DamageMap::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    // The key picks the file; the context gives access to it.
    return load_metadata<DamageMap>(key, ctx);
}

tl::expected<platform::store::Loaded<EntityFileMap>, MetadataLoadError> EntityFileMap::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    return load_metadata<EntityFileMap>(key, ctx);
}

}  // namespace files
