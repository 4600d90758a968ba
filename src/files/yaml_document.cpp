/*
 * Parses a YAML text into a YamlDocument around its root node, and loads one through
 * load_metadata.
 */
#include "files/yaml_document.hpp"

#include "files/metadata_loader.hpp"

namespace files {

tl::expected<YamlDocument, platform::yaml::Error> YamlDocument::parse_str(std::string_view text) {
    // A parse error passes through map unchanged; only a successful root is wrapped.
    return platform::yaml::load(text).map(
        [](platform::yaml::Node root) { return YamlDocument(std::move(root)); });
}

tl::expected<platform::store::Loaded<YamlDocument>, MetadataLoadError> YamlDocument::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    // The decode-error alternative is named explicitly; the store is unused.
    return load_metadata<YamlDocument, MetadataLoadError::Decode>(key, ctx);
}

}  // namespace files
