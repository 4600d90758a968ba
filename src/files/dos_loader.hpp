#pragma once
// The loader frames of the DOS data files. A format loader plugs its decoder into one of them:
//
//   // Piv::load: the name is looked up in Files::scenes.
//   return load_from_dos_files<Piv>(key, store, ctx, &Files::scenes,
//       [](const std::string& file, std::vector<std::uint8_t> bytes)
//           -> tl::expected<Piv, LoadError> { ... LoadError::Io{...} on failure ... });
//
//   // TextureAtlas::load_from_dos_files: Files::objects, the entry gives texture_size.
//   return load_from_dos_files<TextureAtlas>(key, store, ctx, &Files::objects,
//       [](const TextureAtlasFile& entry, std::vector<std::uint8_t> bytes) { ... });
//
//   // TerrainFile::load: Files::terrain, the entry gives the TerrainType.
//   // CollisionBoxes::load: Files::collide whatever the key's name; the decoder returns
//   // tl::expected<CollisionBoxes, CollideError>.
//   return load_collide_file<CollisionBoxes>(key, store, ctx,
//       [](std::vector<std::uint8_t> bytes) { return collide::parse_collide_hit(...); });
//
//   // TextureAtlas::load_from_files_yaml: objects -> name in "/files.yaml".
//   return load_from_files_yaml<TextureAtlas>(key, store, ctx,
//       [](const FilesYamlEntry& entry, std::vector<std::uint8_t> bytes)
//           -> tl::expected<TextureAtlas, YamlLoadError> { ... entry.texture_size() ... });
//
// The frame, in order: get `Files` ("/dos_files.ron") through the store (LoadError::FilesRon /
// CollideLoadError::Store), refuse a path key (PathLoadNotImplemented), look the key's name up
// (NotInDosFiles), read "/gravelorn/" + the file name exactly as written (Framework when no
// root has it; Io when it exists but cannot be read, for the collision points CollideHit
// holding the reader's Io), hand the bytes to the decoder, and return its value with no
// dependency keys. The "/files.yaml" frame is the same with the YamlDocument
// (YamlLoadError::Store), and stops the program with "yaml error" when the document lacks
// objects -> name -> file as a string. The entry handed to a decoder lives while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "files/collide_load_error.hpp"
#include "files/dos_files.hpp"
#include "files/error.hpp"
#include "files/yaml_document.hpp"
#include "objects.hpp"
#include "platform/framework/context.hpp"
#include "platform/io_error.hpp"
#include "platform/store/store.hpp"

namespace files {

// Stops the program when a sheet's `texture_size` is above `ctx.max_texture_side()`, or when
// its decoded atlas would cost more than objects::kMaxAtlasBytes, naming the sheet, the side
// and the bound. Both atlas loaders call it before the atlas is built, so that no side from
// the metadata sizes an allocation past what could ever be drawn or afforded.
void refuse_oversized_texture(std::string_view sheet, std::int32_t texture_size,
                              const platform::framework::Context& ctx);

// A sheet's atlas from the bytes of its ".cel" file, as both atlas loaders decode it: the
// images read (a failure is Error::Io), then the side that `side()` gives, then the images
// packed (a failure is Error::TextureSizeTooSmall). `side()` runs after the images are read,
// so that "/files.yaml", whose texture_size is read only then, can refuse an oversized one
// (refuse_oversized_texture) in its loader's order. Error is LoadError or YamlLoadError.
template <class Error, class Side>
tl::expected<objects::TextureAtlas, Error> decode_atlas(std::span<const std::uint8_t> bytes,
                                                        Side&& side) {
    auto images = objects::read_cel_file(bytes);
    if (!images) return tl::unexpected(Error(typename Error::Io{std::move(images.error())}));
    auto atlas = objects::build_texture_atlas(*images, std::invoke(side));
    if (!atlas) return tl::unexpected(Error(typename Error::TextureSizeTooSmall{atlas.error()}));
    return std::move(*atlas);
}

inline constexpr std::string_view kDosFolder = "/gravelorn/";
inline constexpr std::string_view kDosFilesKey = "/dos_files.ron";
inline constexpr std::string_view kFilesYamlKey = "/files.yaml";

// "/gravelorn/" followed by the file name, unchanged.
std::string dos_resource_path(std::string_view file);

// The file name of an index entry.
inline const std::string& dos_file_name(const std::string& scene_file) { return scene_file; }
inline const std::string& dos_file_name(const Terrain& entry) { return entry.file; }
inline const std::string& dos_file_name(const TextureAtlasFile& entry) { return entry.file; }

// A sheet's section objects -> name of "/files.yaml".
class FilesYamlEntry {
public:
    FilesYamlEntry(platform::yaml::Node section, std::string file)
        : section_(std::move(section)), file_(std::move(file)) {}
    const platform::yaml::Node& section() const { return section_; }
    // The `file` text, relative to "/gravelorn/".
    const std::string& file() const { return file_; }
    // `texture_size` of the section: a plain non-negative integer that fits an i32; anything
    // else stops the program with "yaml error".
    std::int32_t texture_size() const;

private:
    platform::yaml::Node section_;
    std::string file_;
};

namespace detail {

// Why the shared steps of a DOS-file load failed: FilesRon holds `files`, Framework holds
// `framework`, Unreadable (a file that is there but cannot be read) holds `io`, the read
// error as the I/O error that every loader reports it as.
struct DosFileFailure {
    enum class Kind { FilesRon, PathKey, NotInDosFiles, Framework, Unreadable };
    Kind kind;
    std::optional<MetadataGetError> files{};
    std::optional<platform::framework::FrameworkError> framework{};
    std::optional<platform::IoError> io{};
};

// Chooses the file name in the index; nullptr when the name is not listed.
using DosFilePicker = std::function<const std::string*(const Files&)>;

struct DosFileBytes {
    std::shared_ptr<const Files> files;  // keeps the picked entry alive
    std::vector<std::uint8_t> bytes;
};

// Steps 1 to 5 of every DOS-file load.
tl::expected<DosFileBytes, DosFileFailure> read_dos_file(const platform::store::ResourceKey& key,
                                                         platform::store::Store& store,
                                                         platform::framework::Context& ctx,
                                                         const DosFilePicker& pick);

LoadError to_load_error(DosFileFailure failure);
MetadataGetError collide_store_error(DosFileFailure& failure);

// Steps 1 to 4 of the "/files.yaml" frame: the section and the file's bytes.
struct FilesYamlBytes {
    std::shared_ptr<const YamlDocument> document;
    FilesYamlEntry entry;
    std::vector<std::uint8_t> bytes;
};
tl::expected<FilesYamlBytes, YamlLoadError> read_files_yaml_file(
    const platform::store::ResourceKey& key, platform::store::Store& store,
    platform::framework::Context& ctx);

}  // namespace detail

// A DOS-file loader of T whose name is looked up in `map` of `Files`. The decoder is called as
// decode(const Entry&, std::vector<std::uint8_t>) and returns tl::expected<T, LoadError>.
template <class T, class Entry, class Decode>
tl::expected<platform::store::Loaded<T>, LoadError> load_from_dos_files(
    const platform::store::ResourceKey& key, platform::store::Store& store,
    platform::framework::Context& ctx, std::unordered_map<std::string, Entry> Files::*map,
    Decode&& decode) {
    const Entry* entry = nullptr;
    auto read =
        detail::read_dos_file(key, store, ctx, [&](const Files& files) -> const std::string* {
            const auto& names = files.*map;
            const auto it = names.find(key.text());
            if (it == names.end()) return nullptr;
            entry = &it->second;
            return &dos_file_name(it->second);
        });
    if (!read) return tl::unexpected(detail::to_load_error(std::move(read.error())));
    tl::expected<T, LoadError> value = std::invoke(decode, *entry, std::move(read->bytes));
    if (!value) return tl::unexpected(std::move(value.error()));
    return platform::store::Loaded<T>{std::move(*value)};
}

// The collision-point loader's frame: the file is Files::collide whatever the key's name. The
// decoder is called as decode(std::vector<std::uint8_t>) and returns tl::expected<T, CollideError>.
template <class T, class Decode,
          class CollideError =
              typename std::invoke_result_t<Decode, std::vector<std::uint8_t>>::error_type>
tl::expected<platform::store::Loaded<T>, BasicCollideLoadError<CollideError>> load_collide_file(
    const platform::store::ResourceKey& key, platform::store::Store& store,
    platform::framework::Context& ctx, Decode&& decode) {
    using Error = BasicCollideLoadError<CollideError>;
    auto read =
        detail::read_dos_file(key, store, ctx, [](const Files& files) { return &files.collide; });
    if (!read) {
        using Kind = detail::DosFileFailure::Kind;
        switch (read.error().kind) {
            case Kind::FilesRon:
                return tl::unexpected(
                    Error(typename Error::Store{detail::collide_store_error(read.error())}));
            case Kind::PathKey:
                return tl::unexpected(Error(typename Error::PathLoadNotImplemented{}));
            case Kind::Unreadable:
                // Opened but not read: the reader's own I/O variant.
                return tl::unexpected(Error(typename Error::CollideHit{
                    CollideError(typename CollideError::Io{std::move(*read.error().io)})}));
            default:
                return tl::unexpected(Error(typename Error::Framework{*read.error().framework}));
        }
    }
    auto value = std::invoke(decode, std::move(read->bytes));
    if (!value) return tl::unexpected(Error(typename Error::CollideHit{std::move(value.error())}));
    return platform::store::Loaded<T>{std::move(*value)};
}

// A loader of T through the `objects` section of "/files.yaml". The decoder is called as
// decode(const FilesYamlEntry&, std::vector<std::uint8_t>) and returns
// tl::expected<T, YamlLoadError>.
template <class T, class Decode>
tl::expected<platform::store::Loaded<T>, YamlLoadError> load_from_files_yaml(
    const platform::store::ResourceKey& key, platform::store::Store& store,
    platform::framework::Context& ctx, Decode&& decode) {
    auto read = detail::read_files_yaml_file(key, store, ctx);
    if (!read) return tl::unexpected(std::move(read.error()));
    tl::expected<T, YamlLoadError> value =
        std::invoke(decode, std::as_const(read->entry), std::move(read->bytes));
    if (!value) return tl::unexpected(std::move(value.error()));
    return platform::store::Loaded<T>{std::move(*value)};
}

}  // namespace files
