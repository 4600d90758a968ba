#pragma once
// The metadata loader: one operation for every record type read from a metadata file named by
// the key ("/menu.ron"). T provides `static tl::expected<T, TextError> parse_str(text)`; the
// decoder's error becomes the variant `Wrap`: MetadataLoadError::RonDeserialize for the
// object-notation files, ::Decode for the YAML ones. Every decoding error names the key in its
// message ("/menu.ron: ..."), a text longer than its reader takes as much as a fault in it.
//
//   static tl::expected<Loaded<Screen>, MetadataLoadError> Screen::load(key, store, ctx) {
//       return load_metadata<Screen>(std::move(key), ctx);
//   }
//   ... return load_metadata<YamlDocument, MetadataLoadError::Decode>(key, ctx);

#include <string>
#include <tl/expected.hpp>
#include <type_traits>

#include "files/error.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"

namespace files {

// The text of the resource file that a logical key names. Failures: `Path` for a path key
// (nothing is opened), `Framework` when no root has the file or the path is refused,
// `Unreadable` when the file exists but cannot be read (a decoding failure of the caller).
struct MetadataText {
    enum class Failure { Path, Framework, Unreadable };
    Failure failure = Failure::Path;
    platform::framework::FrameworkError framework{platform::framework::FrameworkError::Kind::Other,
                                                  ""};
};

tl::expected<std::string, MetadataText> read_metadata_text(const platform::store::ResourceKey& key,
                                                           platform::framework::Context& ctx);

template <class T, class Wrap = MetadataLoadError::RonDeserialize>
tl::expected<platform::store::Loaded<T>, MetadataLoadError> load_metadata(
    const platform::store::ResourceKey& key, platform::framework::Context& ctx) {
    using DecodeError = typename decltype(T::parse_str(std::string_view()))::error_type;
    static_assert(std::is_same_v<DecodeError, platform::TextError>);
    static_assert(std::is_same_v<Wrap, MetadataLoadError::RonDeserialize> ||
                  std::is_same_v<Wrap, MetadataLoadError::Decode>);
    auto text = read_metadata_text(key, ctx);
    if (!text) {
        switch (text.error().failure) {
            case MetadataText::Failure::Path:
                return tl::unexpected(MetadataLoadError::PathLoadNotImplemented{});
            case MetadataText::Failure::Framework:
                return tl::unexpected(MetadataLoadError::Framework{text.error().framework});
            case MetadataText::Failure::Unreadable:
                return tl::unexpected(Wrap{DecodeError(text.error().framework.message())});
        }
    }
    auto value = T::parse_str(*text);
    // The line and column place the error in the file; the file's name says which one.
    if (!value) return tl::unexpected(Wrap{std::move(value.error()).naming(key.text())});
    return platform::store::Loaded<T>{std::move(*value)};
}

}  // namespace files
