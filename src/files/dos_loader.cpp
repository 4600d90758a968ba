/*
 * Locates and reads the DOS data files named in the resource indexes. read_dos_file fetches the
 * Files index from the store first, refuses path keys, lets the caller's picker choose a file
 * name, and reads that file under the DOS folder. A failure comes back as a DosFileFailure whose
 * kind decides which optional member is set; to_load_error and collide_store_error map it onto a
 * loader's error. read_files_yaml_file follows the same order for the YAML index. Both read
 * through read_resource, which tells a missing file from an unreadable one.
 */
#include "files/dos_loader.hpp"

#include <limits>

#include "platform/fatal.hpp"
#include "platform/yaml/yaml.hpp"

namespace files {

using platform::framework::FrameworkError;
using platform::store::ResourceKey;

// No separator is added between the folder and the file.
std::string dos_resource_path(std::string_view file) {
    std::string path(kDosFolder);
    path += file;
    return path;
}

std::int32_t FilesYamlEntry::texture_size() const {
    const auto node = section_.child("texture_size");
    // A missing texture_size, or one that is not a plain unsigned number up to INT32_MAX, ends the
    // program instead of returning an error.
    if (!node) platform::fatal("yaml error");
    auto value = platform::yaml::read_plain_unsigned(
        *node, std::uint64_t(std::numeric_limits<std::int32_t>::max()));
    if (!value) platform::fatal("yaml error", std::move(value.error()).naming(kFilesYamlKey));
    // The cap at the int32 maximum keeps this cast lossless.
    return std::int32_t(*value);
}

namespace detail {

namespace {
// Reads a resource file that exists in the index: Framework when no root has it (or the path
// is refused), Unreadable when it is there but cannot be read: the one place where a read
// error becomes the loaders' I/O error.
tl::expected<std::vector<std::uint8_t>, DosFileFailure> read_resource(
    platform::framework::Context& ctx, const std::string& path) {
    const auto& fs = ctx.filesystem();
    // exists is asked only after a failed read, to choose between Unreadable and Framework.
    auto bytes = fs.read(path);
    if (bytes) return std::move(*bytes);
    if (fs.exists(path)) {
        return tl::unexpected(DosFileFailure{
            DosFileFailure::Kind::Unreadable, std::nullopt, std::nullopt,
            platform::IoError(platform::IoErrorKind::Other, bytes.error().message())});
    }
    return tl::unexpected(
        DosFileFailure{DosFileFailure::Kind::Framework, std::nullopt, std::move(bytes.error())});
}
}  // namespace

tl::expected<DosFileBytes, DosFileFailure> read_dos_file(const ResourceKey& key,
                                                         platform::store::Store& store,
                                                         platform::framework::Context& ctx,
                                                         const DosFilePicker& pick) {
    // `Files` first: a path key still loads "/dos_files.ron".
    auto files =
        store.get<Files>(ResourceKey::logical(std::string(kDosFilesKey)), ctx, &Files::load);
    // Files is fetched even for path keys, so a broken index is reported before PathKey.
    if (!files)
        return tl::unexpected(
            DosFileFailure{DosFileFailure::Kind::FilesRon, std::move(files.error())});
    if (key.is_path()) return tl::unexpected(DosFileFailure{DosFileFailure::Kind::PathKey});
    // The picker gets the index and returns the file name to read, or nullptr when the key has
    // none.
    const std::string* file = pick(**files);
    if (file == nullptr) return tl::unexpected(DosFileFailure{DosFileFailure::Kind::NotInDosFiles});
    auto bytes = read_resource(ctx, dos_resource_path(*file));
    if (!bytes) return tl::unexpected(std::move(bytes.error()));
    return DosFileBytes{std::move(*files), std::move(*bytes)};
}

// Each case reads the optional member its kind sets. Framework also covers any kind outside the
// switch.
LoadError to_load_error(DosFileFailure failure) {
    using Kind = DosFileFailure::Kind;
    switch (failure.kind) {
        case Kind::FilesRon:
            return LoadError::FilesRon{std::move(*failure.files)};
        case Kind::PathKey:
            return LoadError::PathLoadNotImplemented{};
        case Kind::NotInDosFiles:
            return LoadError::NotInDosFiles{};
        case Kind::Unreadable:
            return LoadError::Io{std::move(*failure.io)};
        case Kind::Framework:
            break;
    }
    return LoadError::Framework{std::move(*failure.framework)};
}

// Reads the files member, which read_dos_file sets only for a FilesRon failure.
MetadataGetError collide_store_error(DosFileFailure& failure) { return std::move(*failure.files); }

tl::expected<FilesYamlBytes, YamlLoadError> read_files_yaml_file(
    const ResourceKey& key, platform::store::Store& store, platform::framework::Context& ctx) {
    auto document = store.get<YamlDocument>(ResourceKey::logical(std::string(kFilesYamlKey)), ctx,
                                            &YamlDocument::load);
    if (!document) return tl::unexpected(YamlLoadError::Store{std::move(document.error())});
    // The YAML index is fetched first here too, so its store error wins over
    // PathLoadNotImplemented.
    if (key.is_path()) return tl::unexpected(YamlLoadError::PathLoadNotImplemented{});
    // A section missing for the key's name, or one without a string file entry, ends the program.
    const auto section = (*document)->find({"objects", key.text()});
    if (!section) platform::fatal("yaml error");
    const auto file_node = section->child("file");
    const auto file = file_node ? platform::yaml::read_string(*file_node) : std::nullopt;
    if (!file) platform::fatal("yaml error");
    FilesYamlEntry entry(*section, *file);
    auto bytes = read_resource(ctx, dos_resource_path(entry.file()));
    if (!bytes) {
        // read_resource yields only Unreadable or Framework, so these two branches cover every
        // failure.
        if (bytes.error().kind == DosFileFailure::Kind::Unreadable)
            return tl::unexpected(YamlLoadError::Io{std::move(*bytes.error().io)});
        return tl::unexpected(YamlLoadError::Framework{std::move(*bytes.error().framework)});
    }
    return FilesYamlBytes{std::move(*document), std::move(entry), std::move(*bytes)};
}

}  // namespace detail
}  // namespace files
