#include "files/yaml_document.hpp"

#include "files/metadata_loader.hpp"

namespace files {

std::optional<YAML::Node> yaml_child(const YAML::Node& map, std::string_view key) {
    if (!map.IsMap()) return std::nullopt;
    std::optional<YAML::Node> found;
    for (const auto& entry : map) {
        // emplace, not assignment: assigning a YAML::Node rewrites the node it refers to.
        if (entry.first.IsScalar() && entry.first.Scalar() == key) found.emplace(entry.second);
    }
    return found;
}

std::optional<YAML::Node> YamlDocument::find(std::initializer_list<std::string_view> keys) const {
    YAML::Node node = root_;
    for (const auto key : keys) {
        auto child = yaml_child(node, key);
        if (!child) return std::nullopt;
        node.reset(*child);  // rebinds; `node = *child` would rewrite the document
    }
    return node;
}

tl::expected<YamlDocument, platform::yaml::Error> YamlDocument::parse_str(std::string_view text) {
    return platform::yaml::load(text).map(
        [](YAML::Node root) { return YamlDocument(std::move(root)); });
}

tl::expected<platform::store::Loaded<YamlDocument>, MetadataLoadError> YamlDocument::load(
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    return load_metadata<YamlDocument>(key, ctx);
}

}  // namespace files
