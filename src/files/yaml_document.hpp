#pragma once
// "/files.yaml": the whole YAML document, kept unchanged and walked by key.

#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "files/error.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"
#include "platform/yaml/yaml.hpp"

namespace files {

class YamlDocument {
public:
    YamlDocument() = default;
    explicit YamlDocument(YAML::Node root) : root_(std::move(root)) {}

    const YAML::Node& root() const { return root_; }
    // The node under the keys, one mapping level per key; nullopt when a level is not a
    // mapping or lacks the key. Of a key written twice in one mapping, the later one counts.
    std::optional<YAML::Node> find(std::initializer_list<std::string_view> keys) const;

    static tl::expected<YamlDocument, platform::yaml::Error> parse_str(std::string_view text);
    static tl::expected<platform::store::Loaded<YamlDocument>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);

private:
    YAML::Node root_;
};

// The value under `key` in a mapping node (the later of repeated keys); nullopt otherwise.
std::optional<YAML::Node> yaml_child(const YAML::Node& map, std::string_view key);

}  // namespace files
