// A whole resource folder in a zip archive, through the file system, the store and every
// loader: the metadata files and the DOS files together, as the program loads them.
//
// The input is either a zip archive as it stands (first byte 'P', as in "PK"), or a list of
// entries that is packed into a valid archive here, so that fuzzed file contents reach the
// loaders past the archive's checksums:
//   repeated: u8 name length, name, u8 method (0 store, 1 deflate, 2 bzip2),
//             u16 big-endian data length, data
//
// A fatal stop of the program (a "yaml error", a texture side past the cap ...) is an
// orderly end, not a finding: it is thrown here and caught, where the program exits with 101.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/animation.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/damage.hpp"
#include "files/dos_files.hpp"
#include "files/error.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "files/screen.hpp"
#include "files/terrain.hpp"
#include "files/yaml_document.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/fatal.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"

namespace {

struct FatalStop {};

// Atlases of up to 512 x 512: sides the game uses, cheap enough for many runs a second.
constexpr std::int32_t kFuzzTextureSide = 512;
constexpr std::size_t kMaxNamesPerMap = 12;

const std::filesystem::path& archive_path() {
    static const std::filesystem::path p =
        std::filesystem::temp_directory_path() /
        ("resource_zip_fuzz-" + std::to_string(::getpid()) + ".zip");
    return p;
}

bool write_raw(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(archive_path().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool pack_entries(const std::uint8_t* data, std::size_t size) {
    int err = 0;
    zip_t* z = zip_open(archive_path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    std::size_t at = 0;
    std::vector<std::string> names;  // libzip keeps the pointers until zip_close
    while (at < size) {
        const std::size_t name_length = data[at++];
        if (name_length == 0 || size - at < name_length + 3) break;
        std::string name(reinterpret_cast<const char*>(data + at), name_length);
        at += name_length;
        const std::uint8_t method = data[at++];
        std::size_t length = (std::size_t{data[at]} << 8) | data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        zip_source_t* src = zip_source_buffer(z, data + at, length, 0);
        at += length;
        if (!src) break;
        const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            continue;
        }
        const zip_int32_t methods[] = {ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_BZIP2};
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), methods[method % 3], 1);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

template <class T, class Loader>
void request(platform::store::Store& store, platform::framework::Context& ctx,
             const std::string& name, Loader loader) {
    try {
        (void)store.get<T>(platform::store::ResourceKey(name), ctx, loader);
    } catch (const FatalStop&) {
    }
}

template <class T>
void request(platform::store::Store& store, platform::framework::Context& ctx,
             const std::string& name) {
    request<T>(store, ctx, name, &T::load);
}

template <class Map>
std::vector<std::string> some_names(const Map& map) {
    std::vector<std::string> names;
    for (const auto& [name, value] : map) {
        if (names.size() == kMaxNamesPerMap) break;
        names.push_back(name);
    }
    return names;
}

// Everything the program loads, in the order start-up, the menus and an encounter ask.
// `yaml_first`: the atlases go through "/files.yaml" before "/dos_files.ron".
void load_everything(platform::framework::Context& ctx, bool yaml_first) {
    using objects::TextureAtlas;
    auto store = platform::store::Store::create(".");
    if (!store) return;
    std::shared_ptr<const files::Files> index;
    try {
        auto files = store->get<files::Files>(platform::store::ResourceKey("/dos_files.ron"), ctx);
        if (files) index = *files;
    } catch (const FatalStop&) {
    }
    request<files::Screen>(*store, ctx, "/menu.ron");
    request<files::PaletteMap>(*store, ctx, "/palettes.yaml");
    request<files::YamlDocument>(*store, ctx, "/files.yaml");
    request<files::EntityFileMap>(*store, ctx, "/entities.ron");
    request<files::MovementMap>(*store, ctx, "/movement.ron");
    request<files::DamageMap>(*store, ctx, "/damage.ron");
    request<files::AnimationMap>(*store, ctx, "/knight.ron");
    if (auto swaps = ctx.filesystem().read_text("/palettes.ron")) {
        (void)files::AssetPaletteMap::parse_str(*swaps);
    }
    if (!index) {
        request<TextureAtlas>(*store, ctx, "bold.f", &TextureAtlas::load_from_files_yaml);
        return;
    }
    for (const auto& name : some_names(index->scenes)) request<piv::Piv>(*store, ctx, name);
    for (const auto& name : some_names(index->objects)) {
        if (yaml_first)
            request<TextureAtlas>(*store, ctx, name, &TextureAtlas::load_from_files_yaml);
        request<TextureAtlas>(*store, ctx, name, &TextureAtlas::load_from_dos_files);
        request<TextureAtlas>(*store, ctx, name, &TextureAtlas::load_from_files_yaml);
    }
    for (const auto& name : some_names(index->terrain)) {
        request<files::terrain::TerrainFile>(*store, ctx, name);
    }
    request<files::collide::CollisionBoxes>(*store, ctx, "collide");
}

}  // namespace

// The program's fatal stops, for this target only: thrown and caught above.
namespace platform {
void fatal(std::string_view) { throw FatalStop{}; }
void fatal_with_form(std::string_view, std::string_view) { throw FatalStop{}; }
}  // namespace platform

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool raw = data[0] == 'P';
    if (!(raw ? write_raw(data, size) : pack_entries(data + 1, size - 1))) return 0;
    platform::framework::Filesystem fs;
    fs.add_root(archive_path());
    auto ctx = platform::framework::Context::headless(std::move(fs));
    ctx->limit_texture_side(kFuzzTextureSide);
    load_everything(*ctx, (data[0] & 1) != 0);
    return 0;
}
