/*
 * Decodes YAML text into named lists of 16-bit colour words and loads them for the store.
 * parse_str checks that the root is a mapping, each name a scalar and each value a sequence, caps
 * the words of all lists together, then reads every item. parse reads a whole stream first. load
 * maps read_metadata_text's failures onto YamlLoadError and names the key in any decoding error.
 */
#include "files/palettes.hpp"

#include <fmt/format.h>

#include <iterator>

#include "files/metadata_loader.hpp"
#include "platform/yaml/yaml.hpp"

namespace ron = platform::ron;

namespace files {

tl::expected<PaletteMap, platform::yaml::Error> PaletteMap::parse_str(std::string_view text) {
    namespace yaml = platform::yaml;
    auto root = yaml::load(text);
    if (!root) return tl::unexpected(std::move(root.error()));
    if (!root->is_map())
        return tl::unexpected(yaml::error_at(*root, "expected a mapping of palette names"));
    PaletteMap palettes;
    // A running count over every list so far, so a list that is small on its own is still refused
    // once the lists together pass kMaxPaletteWords; the error points at that list.
    std::size_t total = 0;
    for (const auto& [name, list] : root->entries()) {
        if (!name.is_scalar()) {
            return tl::unexpected(yaml::error_at(name, "expected a palette name"));
        }
        if (!list.is_sequence()) {
            return tl::unexpected(yaml::error_at(list, "expected a list of colour words"));
        }
        const auto items = list.items();
        // Counted before any word is read: every alias of a list is a full copy of it.
        total += items.size();
        if (total > kMaxPaletteWords) {
            return tl::unexpected(yaml::error_at(
                list, fmt::format("the palettes hold more than {} colour words in all",
                                  kMaxPaletteWords)));
        }
        std::vector<std::uint16_t> words;
        words.reserve(items.size());
        for (const auto& item : items) {
            // 0xFFFF is given as the bound, the largest value the uint16_t below can hold.
            auto word = yaml::read_plain_unsigned(item, 0xFFFF);
            if (!word) return tl::unexpected(std::move(word.error()));
            words.push_back(std::uint16_t(*word));
        }
        // A repeated palette name replaces the earlier list, though that list's words stay counted
        // in total.
        palettes.insert_or_assign(name.scalar(), std::move(words));
    }
    return palettes;
}

tl::expected<PaletteMap, platform::yaml::Error> PaletteMap::parse(std::istream& in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // bad() reports a failed read of the stream; whatever text was gathered is then discarded.
    if (in.bad()) return tl::unexpected(platform::yaml::Error("failed to read the stream"));
    return parse_str(text);
}

tl::expected<platform::store::Loaded<PaletteMap>, YamlLoadError> PaletteMap::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    auto text = read_metadata_text(key, ctx);
    if (!text) {
        switch (text.error().failure) {
            case MetadataText::Failure::Path:
                return tl::unexpected(YamlLoadError::PathLoadNotImplemented{});
            case MetadataText::Failure::Framework:
                return tl::unexpected(YamlLoadError::Framework{std::move(text.error().framework)});
            // A file that exists but cannot be read becomes a Decode error carrying the
            // framework's message, as in load_metadata.
            case MetadataText::Failure::Unreadable:
                return tl::unexpected(
                    YamlLoadError::Decode{platform::yaml::Error(text.error().framework.message())});
        }
    }
    auto palettes = parse_str(*text);
    if (!palettes) {
        return tl::unexpected(
            YamlLoadError::Decode{std::move(palettes.error()).naming(key.text())});
    }
    return platform::store::Loaded<PaletteMap>{std::move(*palettes)};
}

}  // namespace files
