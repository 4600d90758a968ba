#include "files/palettes.hpp"

#include <fmt/format.h>

#include <iterator>

#include "files/metadata_loader.hpp"

namespace files {

tl::expected<Asset, ron::Error> Asset::from_name(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return Asset(Value(i));
    }
    return tl::unexpected(ron::unknown_variant(name, kNames));
}

bool Asset::deserialize_variant(ron::Reader& r, Asset& out) {
    std::size_t i = 0;
    if (!r.variant(kNames, i)) return false;
    out = Value(i);
    return true;
}

tl::expected<PaletteMap, platform::yaml::Error> PaletteMap::parse_str(std::string_view text) {
    using platform::yaml::Error;
    auto root = platform::yaml::load(text);
    if (!root) return tl::unexpected(std::move(root.error()));
    if (!root->IsMap())
        return tl::unexpected(Error::at(*root, "expected a mapping of palette names"));
    PaletteMap palettes;
    std::size_t total = 0;
    for (const auto& entry : *root) {
        if (!entry.first.IsScalar()) {
            return tl::unexpected(Error::at(entry.first, "expected a palette name"));
        }
        if (!entry.second.IsSequence()) {
            return tl::unexpected(Error::at(entry.second, "expected a list of colour words"));
        }
        // Counted before anything is copied: every alias of a list is a full copy of it.
        total += entry.second.size();
        if (total > kMaxPaletteWords) {
            return tl::unexpected(Error::at(
                entry.second, fmt::format("the palettes hold more than {} colour words in all",
                                          kMaxPaletteWords)));
        }
        std::vector<std::uint16_t> words;
        words.reserve(entry.second.size());
        for (const auto& item : entry.second) {
            auto word = platform::yaml::read_plain_unsigned(item, 0xFFFF);
            if (!word) return tl::unexpected(std::move(word.error()));
            words.push_back(std::uint16_t(*word));
        }
        palettes.insert_or_assign(entry.first.Scalar(), std::move(words));
    }
    return palettes;
}

tl::expected<PaletteMap, platform::yaml::Error> PaletteMap::parse(std::istream& in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return tl::unexpected(platform::yaml::Error("failed to read the stream"));
    return parse_str(text);
}

tl::expected<platform::store::Loaded<PaletteMap>, YamlLoadError> PaletteMap::load(
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    auto text = read_metadata_text(key, ctx);
    if (!text) {
        switch (text.error().failure) {
            case MetadataText::Failure::Path:
                return tl::unexpected(YamlLoadError::PathLoadNotImplemented{});
            case MetadataText::Failure::Framework:
                return tl::unexpected(YamlLoadError::Framework{std::move(text.error().framework)});
            case MetadataText::Failure::Unreadable:
                return tl::unexpected(
                    YamlLoadError::Decode{platform::yaml::Error(text.error().framework.message())});
        }
    }
    auto palettes = parse_str(*text);
    if (!palettes) return tl::unexpected(YamlLoadError::Decode{std::move(palettes.error())});
    return platform::store::Loaded<PaletteMap>{std::move(*palettes)};
}

}  // namespace files
