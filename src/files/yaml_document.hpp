#pragma once
// "/files.yaml": the whole YAML document, kept unchanged and walked by key.

#include <initializer_list>
#include <optional>
#include <string_view>
#include <tl/expected.hpp>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/store/store_fwd.hpp"
#include "platform/yaml/yaml.hpp"

namespace files {

class YamlDocument {
public:
    YamlDocument() = default;
    explicit YamlDocument(platform::yaml::Node root) : root_(std::move(root)) {}

    const platform::yaml::Node& root() const { return root_; }
    // The node under the keys, one mapping level per key; nullopt when a level is not a
    // mapping or lacks the key. Of a key written twice in one mapping, the later one counts.
    std::optional<platform::yaml::Node> find(std::initializer_list<std::string_view> keys) const {
        return root_.find(keys);
    }

    static tl::expected<YamlDocument, platform::yaml::Error> parse_str(std::string_view text);
    static tl::expected<platform::store::Loaded<YamlDocument>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);

private:
    platform::yaml::Node root_;
};

}  // namespace files
