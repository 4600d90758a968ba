// The metadata loaders and the loader frames of the DOS files, through a real store and
// resource file system over a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dosfmt/terrain.hpp"
#include "files/animation.hpp"
#include "files/damage.hpp"
#include "files/dos_files.hpp"
#include "files/dos_loader.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "files/screen.hpp"
#include "files/terrain.hpp"
#include "files/yaml_document.hpp"
#include "platform/ron/reader.hpp"
#include "platform/yaml/yaml.hpp"
#include "support/temp_dir.hpp"

using namespace files;
using platform::framework::Context;
using platform::framework::Filesystem;
using platform::framework::FrameworkError;
using platform::store::Loaded;
using platform::store::ResourceKey;
using platform::store::Store;

namespace {

// The index that the DOS loaders read from /dos_files.ron. fo2 names a file the fixture writes and
// "missing" names one it never writes. Its objects map lists only troggsp2.cel, so menu.cel can
// come from /files.yaml alone.
const char* const kDosFiles = R"(Files(
    scenes: {"fo2": "FO2.PIV", "missing": "nothere.piv"},
    terrain: {"wa1.t": Terrain(file: "wa1.t", terrain: Swampland)},
    objects: {"troggsp2.cel": TextureAtlasFile(file: "troggsp2.cel", texture_size: 256)},
    collide: "collide.hit",
))";

// The /files.yaml entries, each shaped for one case of the files.yaml tests. There is a good entry
// and one that shares its name with kDosFiles. The rest are an entry with no file, a size written
// as a string, a file that is not on disk, a file given as a number, and a size of 2147483648, one
// past the largest 32-bit signed value.
const char* const kFilesYaml = R"(
objects:
  menu.cel:
    file: MENU.CEL
    texture_size: 128
  troggsp2.cel:
    file: troggsp2.cel
    texture_size: 256
  nofile.cel:
    texture_size: 1
  badsize.cel:
    file: MENU.CEL
    texture_size: "128"
  missing.cel:
    file: gone.cel
    texture_size: 1
  numberfile.cel:
    file: 123
    texture_size: 1
  hugesize.cel:
    file: MENU.CEL
    texture_size: 2147483648
)";

// A decoded DOS file of the tests: its bytes as text, with what the frame handed over.
struct Blob {
    // The decoded bytes kept as a string, so a test can compare them with what the fixture wrote.
    std::string text;
    // Only the atlas decoders set this, from the size their entry gives; every other loader here
    // leaves it at zero.
    std::int32_t texture_size = 0;
};

// The error type of the collide decoder in collide(). debug_form gives Io only for a value built
// from an Io. The failing decoder there builds the default value, which is why the expected text
// reads Loader(CollideHit(Syntax)).
struct FakeCollideError {
    struct Io {
        platform::IoError error;
    };
    FakeCollideError() = default;
    explicit FakeCollideError(Io) : io(true) {}
    bool io = false;
    std::string message() const { return "bad table"; }
    std::string debug_form() const { return io ? "Io" : "Syntax"; }
};

// Writes the low `bytes` bytes of value, least significant first, as the zip fields below need.
// For example, le(0x1234, 2) gives the byte 0x34 and then 0x12; any bytes above the count are
// dropped.
std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A zip archive of stored entries whose checksums are all wrong: its files exist, but reading
// one fails at its end.
std::string zip_with_bad_checksums(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string local, central;
    for (const auto& [name, data] : entries) {
        // Where this entry's local header starts. The central directory entry records this offset
        // so that a reader can find the local header again.
        const std::uint32_t offset = std::uint32_t(local.size());
        // The fields that the local header and the central directory entry share, including the
        // entry's size written twice and its name length, so both headers agree about each entry.
        const std::string common = le(20, 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(0x21, 2) +
                                   le(0xDEADBEEF, 4) + le(std::uint32_t(data.size()), 4) +
                                   le(std::uint32_t(data.size()), 4) +
                                   le(std::uint32_t(name.size()), 2) + le(0, 2);
        local += le(0x04034b50, 4) + common + name + data;
        central += le(0x02014b50, 4) + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) +
                   le(0, 4) + le(offset, 4) + name;
    }
    const auto count = std::uint32_t(entries.size());
    // The end record gives the entry count twice, then the central directory's size and its
    // offset. That offset is the length of all the local parts, because the directory follows them
    // directly.
    return local + central + le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(count, 2) + le(count, 2) +
           le(std::uint32_t(central.size()), 4) + le(std::uint32_t(local.size()), 4) + le(0, 2);
}

// A fixture whose headless context has one temporary folder as its only root, plus one store that
// every request of a test shares. Because the store is shared, a test can observe caching across
// requests.
class LoaderTest : public testing::Test {
protected:
    // dos_files.ron sits at the root, while the files it lists sit under gravelorn/. The expected
    // not-found paths, such as /gravelorn/nothere.piv, point there.
    LoaderTest() {
        dir.write("dos_files.ron", kDosFiles);
        dir.write("gravelorn/FO2.PIV", "picture");
        dir.write("gravelorn/wa1.t", "terrain");
        dir.write("gravelorn/troggsp2.cel", "sprites");
        dir.write("gravelorn/MENU.CEL", "menu sprites");
        dir.write("gravelorn/collide.hit", "table");
        Filesystem fs;
        fs.add_root(dir.path());
        ctx = Context::headless(std::move(fs));
    }

    // Deletes the file from disk only. Anything the store already holds stays cached, and several
    // tests rely on that.
    void remove(const std::string& relative) { std::filesystem::remove(dir.path() / relative); }

    // Piv-like: a scene through Files::scenes.
    auto scene(const ResourceKey& key) {
        // Each call goes through the fixture's store, so a repeated key is answered from its cache
        // and the loader is not run again.
        return store.get<Blob>(key, *ctx, [this](ResourceKey k, Store& s, Context& c) {
            return load_from_dos_files<Blob>(
                k, s, c, &Files::scenes,
                [this](const std::string& file,
                       std::vector<std::uint8_t> bytes) -> tl::expected<Blob, LoadError> {
                    // Counts the real decodes, so a test can tell a cached answer from a fresh
                    // read.
                    ++decodes;
                    EXPECT_FALSE(file.empty());
                    // An empty file becomes an Io error. DosFileFrameFailures relies on this to
                    // reach a failure inside the decoder itself.
                    if (bytes.empty())
                        return tl::unexpected(LoadError::Io{platform::IoError::unexpected_eof()});
                    return Blob{std::string(bytes.begin(), bytes.end())};
                });
        });
    }

    // Both atlas loaders of one value type, as TextureAtlas has them.
    static tl::expected<Loaded<Blob>, LoadError> atlas_from_dos_files(ResourceKey key, Store& s,
                                                                      Context& c) {
        // Static, like the loader below, so a test can pass it to store.get as a function pointer.
        // Both loaders make a Blob, so they share one cache entry per key.
        return load_from_dos_files<Blob>(
            key, s, c, &Files::objects,
            [](const TextureAtlasFile& entry,
               std::vector<std::uint8_t> bytes) -> tl::expected<Blob, LoadError> {
                return Blob{std::string(bytes.begin(), bytes.end()), entry.texture_size};
            });
    }
    static tl::expected<Loaded<Blob>, YamlLoadError> atlas_from_files_yaml(ResourceKey key,
                                                                           Store& s, Context& c) {
        return load_from_files_yaml<Blob>(
            key, s, c,
            [](const FilesYamlEntry& entry,
               std::vector<std::uint8_t> bytes) -> tl::expected<Blob, YamlLoadError> {
                return Blob{std::string(bytes.begin(), bytes.end()), entry.texture_size()};
            });
    }

    // When fail is set, the decoder rejects the bytes; this lets a test check how a decoder error
    // is wrapped.
    auto collide(const ResourceKey& key, bool fail = false) {
        return store.get<Blob>(key, *ctx, [fail](ResourceKey k, Store& s, Context& c) {
            return load_collide_file<Blob>(
                k, s, c,
                [fail](std::vector<std::uint8_t> bytes) -> tl::expected<Blob, FakeCollideError> {
                    if (fail) return tl::unexpected(FakeCollideError{});
                    return Blob{std::string(bytes.begin(), bytes.end())};
                });
        });
    }

    test_support::TempDir dir;
    // A test that needs other roots replaces this. scene() and collide() dereference it at each
    // call, so they always use the current context.
    std::unique_ptr<Context> ctx;
    // A test that must not see earlier cached values assigns or builds a new Store from this same
    // call.
    Store store = Store::create(".").value();
    int decodes = 0;
};

}  // namespace

// Every metadata type loads through store.get from a key alone, as an absolute path from the
// folder root. These files are written here because the fixture writes only dos_files.ron at the
// root.
TEST_F(LoaderTest, MetadataLoadersDecodeTheFileNamedByTheKey) {
    dir.write("menu.ron",
              R"(Screen(text: [], images: [], cursor: Image(sheet: "c", image: 1, x: 2, y: 3)))");
    dir.write("entities.ron", R"({"knight": "/knight.ron"})");
    dir.write("damage.ron", R"({"knight": {"swing": 2}})");
    dir.write("movement.ron", R"({"knight": StepDistance(x_axis: [], y_axis: [])})");
    dir.write("knight.ron", R"({"idle": Animation(frames: [])})");
    dir.write("palettes.yaml", "default: [0, 0xfff]\n");
    dir.write("files.yaml", kFilesYaml);

    const auto files = store.get<Files>("/dos_files.ron", *ctx);
    ASSERT_TRUE(files) << files.error().debug_form();
    EXPECT_EQ((*files)->collide, "collide.hit");
    const auto screen = store.get<Screen>("/menu.ron", *ctx);
    ASSERT_TRUE(screen) << screen.error().debug_form();
    EXPECT_EQ((*screen)->cursor.image, 1u);
    EXPECT_EQ((*store.get<EntityFileMap>("/entities.ron", *ctx))->at("knight"), "/knight.ron");
    EXPECT_EQ((*store.get<DamageMap>("/damage.ron", *ctx))->at("knight").at("swing"), 2u);
    EXPECT_TRUE((*store.get<MovementMap>("/movement.ron", *ctx))->contains("knight"));
    EXPECT_TRUE((*store.get<AnimationMap>("/knight.ron", *ctx))->contains("idle"));
    EXPECT_EQ((*store.get<PaletteMap>("/palettes.yaml", *ctx))->at("default"),
              (std::vector<std::uint16_t>{0, 0xfff}));
    const auto yaml = store.get<YamlDocument>("/files.yaml", *ctx);
    ASSERT_TRUE(yaml);
    // find follows a path of mapping keys and gives nothing when a key is absent.
    EXPECT_EQ((*yaml)->find({"objects", "menu.cel", "file"})->scalar(), "MENU.CEL");
    EXPECT_FALSE((*yaml)->find({"objects", "nope"}));
}

// Covers each error kind of the metadata loaders: a path key, a missing file, text the reader
// rejects, and a YAML value of the wrong kind.
TEST_F(LoaderTest, MetadataLoaderFailures) {
    dir.write("bad.ron", "Screen(");
    dir.write("latin1.ron", "Screen(\xE9)");
    dir.write("bad.yaml", "a: [1, 2\n");
    dir.write("badwords.yaml", "default: ['1']\n");

    // A key built by ResourceKey::path is refused before any read, even though the file exists.
    const auto path = Screen::load(ResourceKey::path(dir.path() / "bad.ron"), store, *ctx);
    ASSERT_FALSE(path);
    EXPECT_TRUE(path.error().is<MetadataLoadError::PathLoadNotImplemented>());

    // This test does not write /menu.ron, so the filesystem reports it as not found.
    const auto missing = Screen::load("/menu.ron", store, *ctx);
    ASSERT_FALSE(missing);
    ASSERT_TRUE(missing.error().is<MetadataLoadError::Framework>());
    EXPECT_EQ(missing.error().get_if<MetadataLoadError::Framework>()->error,
              FrameworkError::not_found("/menu.ron"));
    EXPECT_EQ(missing.error().debug_form(), R"(Framework(ResourceNotFound("/menu.ron")))");

    // The lone byte 0xE9 is not valid UTF-8, so the second file fails in the reader just as the
    // truncated first one does.
    for (const char* key : {"/bad.ron", "/latin1.ron"}) {
        SCOPED_TRACE(key);
        const auto bad = Screen::load(key, store, *ctx);
        EXPECT_FALSE(bad);
        if (bad) continue;
        EXPECT_TRUE(bad.error().is<MetadataLoadError::RonDeserialize>())
            << bad.error().debug_form();
    }
    // The flow sequence is never closed, so the document fails to decode.
    const auto bad_yaml = YamlDocument::load("/bad.yaml", store, *ctx);
    ASSERT_FALSE(bad_yaml);
    EXPECT_TRUE(bad_yaml.error().is<MetadataLoadError::Decode>()) << bad_yaml.error().debug_form();

    // The palette map's own error type.
    EXPECT_TRUE(PaletteMap::load(ResourceKey::path("/x"), store, *ctx)
                    .error()
                    .is<YamlLoadError::PathLoadNotImplemented>());
    // This test does not write /palettes.yaml, so the error is a Framework error rather than a
    // decoding error.
    EXPECT_TRUE(
        PaletteMap::load("/palettes.yaml", store, *ctx).error().is<YamlLoadError::Framework>());
    EXPECT_TRUE(PaletteMap::load("/bad.yaml", store, *ctx).error().is<YamlLoadError::Decode>());
    // The quoted '1' is valid YAML but is not a colour word, so it fails as Decode.
    EXPECT_TRUE(
        PaletteMap::load("/badwords.yaml", store, *ctx).error().is<YamlLoadError::Decode>());
}

// Every error in a metadata file's data names the file: a text longer than its reader takes,
// which has no place in it to show, and a fault at a line and column, which keeps them.
TEST_F(LoaderTest, AMetadataFileErrorNamesTheFile) {
    // Both limits are read from the readers themselves, so the file sizes below follow them.
    const std::size_t ron = platform::ron::kMaxTextBytes;
    const std::size_t yaml = platform::yaml::kMaxTextBytes;
    // The "// " prefix, the filler and the newline add up to exactly ron + 1 bytes: 3 + (ron - 3)
    // + 1. The yaml file does the same with its two-byte "# " prefix: 2 + (yaml - 2) + 1.
    dir.write("big.ron", "// " + std::string(ron + 1 - 4, 'x') + "\n");
    dir.write("big.yaml", "# " + std::string(yaml + 1 - 3, 'x') + "\n");
    dir.write("bad.ron", "Screen(");
    dir.write("bad.yaml", "a: [1, 2\n");
    dir.write("badwords.yaml", "default: ['1']\n");
    // One Text string of kMaxTextBytes + 1 bytes. The expected message puts this at 1025 bytes
    // against a bound of 1024. Unlike the size cases, this message keeps a line and a column.
    dir.write("long.ron", "Screen(text: [Text(string: \"" +
                              std::string(files::kMaxTextBytes + 1, 'W') +
                              "\", font: \"bold.f\", bordered: false, centered: true, x: 0, y: "
                              "0)], images: [], cursor: Image(sheet: \"s\", image: 0, x: 0, y: "
                              "0))");
    // Gives the error's debug form, or "loaded" when the load succeeds, so that a success still
    // fails the search below.
    const auto debug = [](const auto& result) {
        return result ? std::string("loaded") : result.error().debug_form();
    };
    // A closing quote is expected right after these texts, which shows that the message ends there
    // with no position added.
    const std::string ron_past = "a text of " + std::to_string(ron + 1) + " bytes, more than the " +
                                 std::to_string(ron) + " that the reader takes";
    const std::string yaml_past = "a text of " + std::to_string(yaml + 1) +
                                  " bytes, more than the " + std::to_string(yaml) +
                                  " that the reader takes";
    const struct {
        std::string got;
        std::string want;  // the start of the message
    } cases[] = {
        {debug(Screen::load("/big.ron", store, *ctx)), "/big.ron: " + ron_past + "\""},
        {debug(Files::load("/big.ron", store, *ctx)), "/big.ron: " + ron_past + "\""},
        {debug(AnimationMap::load("/big.ron", store, *ctx)), "/big.ron: " + ron_past + "\""},
        {debug(YamlDocument::load("/big.yaml", store, *ctx)), "/big.yaml: " + yaml_past + "\""},
        {debug(PaletteMap::load("/big.yaml", store, *ctx)), "/big.yaml: " + yaml_past + "\""},
        {debug(Screen::load("/long.ron", store, *ctx)),
         "/long.ron: a text of 1025 bytes, more than the 1024 of a line\", line: 1, column: "},
        {debug(Screen::load("/bad.ron", store, *ctx)), "/bad.ron: "},
        {debug(YamlDocument::load("/bad.yaml", store, *ctx)), "/bad.yaml: "},
        {debug(PaletteMap::load("/badwords.yaml", store, *ctx)), "/badwords.yaml: "},
    };
    // Each message must start with the key followed by a colon, right after `message: "`.
    for (const auto& c : cases)
        EXPECT_NE(c.got.find("(Error { message: \"" + c.want), c.got.npos) << c.got;

    // The syntax fault still carries its line number.
    const auto bad = debug(Screen::load("/bad.ron", store, *ctx));
    EXPECT_NE(bad.find("line: 1"), bad.npos) << bad;
}

// The terrain body's bound names the file; the other faults of a terrain file stay the
// reader's own.
TEST_F(LoaderTest, ATerrainBodyPastItsBoundNamesTheFile) {
    // Rewrites wa1.t and loads it through a new store each time, so the first call's result cannot
    // answer the second. The key wa1.t is the name that the terrain map of kDosFiles lists.
    const auto load = [&](const std::vector<std::uint8_t>& file) {
        dir.write("gravelorn/wa1.t", std::string(file.begin(), file.end()));
        Store fresh = Store::create(".").value();
        const auto terrain = fresh.get<terrain::TerrainFile>("wa1.t", *ctx);
        return terrain ? std::string("loaded") : terrain.error().debug_form();
    };
    // One byte more than 1 << 20, which is 1048576, the bound named in the expected message.
    const std::vector<std::uint8_t> body((std::size_t{1} << 20) + 1, 0xFF);
    EXPECT_NE(load(dosfmt::write_terrain_file(body))
                  .find("message: \"wa1.t: corrupt LZ77 stream: it decodes to more than the "
                        "1048576 bytes"),
              std::string::npos);
    // A one-byte body fails in the reader with the reader's own message. The search expects that
    // message at the very start, with no file name before it.
    const std::string short_body = load(dosfmt::write_terrain_file(std::vector<std::uint8_t>{1}));
    EXPECT_NE(short_body.find("message: \"corrupt terrain file"), std::string::npos) << short_body;
}

// The zip is the only root. Its entries exist, but every read of them fails. Each metadata loader
// reports that failure as its decoding kind, while a file that is truly absent still gives a
// Framework error.
TEST_F(LoaderTest, AFileThatIsFoundButCannotBeReadIsADecodingError) {
    const auto zip = dir.write("broken.zip", zip_with_bad_checksums({
                                                 {"menu.ron", "Screen(text: [], images: [])"},
                                                 {"palettes.yaml", "default: [1]"},
                                                 {"files.yaml", "objects: {}"},
                                             }));
    Filesystem fs;
    fs.add_root(zip);
    const auto broken = Context::headless(std::move(fs));
    ASSERT_TRUE(broken->filesystem().exists("/menu.ron"));
    ASSERT_FALSE(broken->filesystem().read("/menu.ron"));

    EXPECT_TRUE(
        Screen::load("/menu.ron", store, *broken).error().is<MetadataLoadError::RonDeserialize>());
    EXPECT_TRUE(
        YamlDocument::load("/files.yaml", store, *broken).error().is<MetadataLoadError::Decode>());
    EXPECT_TRUE(
        PaletteMap::load("/palettes.yaml", store, *broken).error().is<YamlLoadError::Decode>());
    EXPECT_TRUE(
        Screen::load("/nothere.ron", store, *broken).error().is<MetadataLoadError::Framework>());
}

// The zip is added as a root before the folder and holds a copy of FO2.PIV that cannot be read;
// dos_files.ron exists only in the folder. A DOS file whose read fails comes back as
// LoadError::Io.
TEST_F(LoaderTest, ADosFileThatCannotBeReadIsAnIoError) {
    const auto zip =
        dir.write("broken.zip", zip_with_bad_checksums({{"gravelorn/FO2.PIV", "picture"}}));
    Filesystem fs;
    fs.add_root(zip);
    fs.add_root(dir.path());
    ctx = Context::headless(std::move(fs));
    const auto result = scene("fo2");
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().loader_error()->is<LoadError::Io>()) << result.error().debug_form();
}

// After the first load, both the index and the picture are deleted from disk. The second request
// still returns the same object, and the decoder has run only once, so nothing was read again.
TEST_F(LoaderTest, ASecondRequestReadsNothing) {
    const auto first = scene("fo2");
    ASSERT_TRUE(first) << first.error().debug_form();
    EXPECT_EQ((*first)->text, "picture");
    remove("dos_files.ron");
    remove("gravelorn/FO2.PIV");
    const auto second = scene("fo2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->get(), first->get());
    EXPECT_EQ(decodes, 1);
}

// The first scene load caches the /dos_files.ron index in the store. After the index file is
// deleted, the terrain load still finds wa1.t listed, and its decoder receives the Terrain entry
// as well as the bytes.
TEST_F(LoaderTest, DosFilesIsReadOnceForAllDosFiles) {
    ASSERT_TRUE(scene("fo2"));
    remove("dos_files.ron");
    const auto terrain = store.get<Blob>("wa1.t", *ctx, [](ResourceKey k, Store& s, Context& c) {
        return load_from_dos_files<Blob>(
            k, s, c, &Files::terrain,
            [](const Terrain& entry,
               std::vector<std::uint8_t> bytes) -> tl::expected<Blob, LoadError> {
                return Blob{std::string(bytes.begin(), bytes.end()) + "/" +
                            std::string(entry.terrain.name())};
            });
    });
    ASSERT_TRUE(terrain) << terrain.error().debug_form();
    EXPECT_EQ((*terrain)->text, "terrain/Swampland");
}

// The DOS frame's failures, in the order the frame meets them: a name missing from the index, a
// path key, a listed file that is absent, and bytes that the decoder rejects.
TEST_F(LoaderTest, DosFileFrameFailures) {
    const auto not_listed = scene("fo3");
    ASSERT_FALSE(not_listed);
    const LoadError& error = *not_listed.error().loader_error();
    EXPECT_TRUE(error.is<LoadError::NotInDosFiles>());
    EXPECT_EQ(error.message(), "File not found in dos_files.ron");
    EXPECT_EQ(not_listed.error().debug_form(), "Loader(NotInDosFiles)");
    // The index stays cached even though the lookup in it failed.
    EXPECT_TRUE(store.contains<Files>("/dos_files.ron"));
    EXPECT_FALSE(scene("FO2")) << "the lookup is case-sensitive";

    const auto path = scene(ResourceKey::path(dir.path() / "gravelorn/FO2.PIV"));
    ASSERT_FALSE(path);
    EXPECT_TRUE(path.error().loader_error()->is<LoadError::PathLoadNotImplemented>());

    // "missing" is listed as nothere.piv, which is not on disk, so the error is the filesystem's
    // own, with the full path under /gravelorn/.
    const auto unopened = scene("missing");
    ASSERT_FALSE(unopened);
    EXPECT_EQ(unopened.error().loader_error()->debug_form(),
              R"(Framework(ResourceNotFound("/gravelorn/nothere.piv")))");

    // An empty file now exists. The failed request above was not cached, so this request reads the
    // file and reaches the decoder, which rejects empty bytes. decodes is 1 because no earlier
    // failure got that far.
    dir.write("gravelorn/nothere.piv", "");
    const auto undecodable = scene("missing");
    ASSERT_FALSE(undecodable);
    EXPECT_TRUE(undecodable.error().loader_error()->is<LoadError::Io>());
    EXPECT_EQ(decodes, 1);
}

// A missing index comes back wrapped as FilesRon. Its inner error shows the store's own not-found
// error for /dos_files.ron.
TEST_F(LoaderTest, WithoutDosFilesEveryDosLoadFailsWithFilesRon) {
    remove("dos_files.ron");
    // Here a path key also fails with FilesRon, not with PathLoadNotImplemented as it does in
    // DosFileFrameFailures. So the frame fetches the index before it checks the kind of key.
    for (const ResourceKey& key : {ResourceKey("fo2"), ResourceKey::path("/gravelorn/FO2.PIV")}) {
        SCOPED_TRACE(key.text());
        const auto result = scene(key);
        EXPECT_FALSE(result);
        if (result) continue;
        const auto* files_ron = result.error().loader_error()->get_if<LoadError::FilesRon>();
        EXPECT_NE(files_ron, nullptr) << result.error().debug_form();
        if (files_ron == nullptr) continue;
        EXPECT_EQ(files_ron->error.debug_form(),
                  R"(Loader(Framework(ResourceNotFound("/dos_files.ron"))))");
    }
    // Not cached: the index appears, and the next request succeeds.
    dir.write("dos_files.ron", kDosFiles);
    EXPECT_TRUE(scene("fo2"));
}

// Every key reads the file that the collide field of the index names, whatever the key's text.
TEST_F(LoaderTest, CollisionPointsUseFilesCollideWhateverTheName) {
    const auto collide_a = collide("collide");
    const auto collide_b = collide("anything");
    ASSERT_TRUE(collide_a && collide_b);
    EXPECT_EQ((*collide_a)->text, "table");
    EXPECT_NE(collide_a->get(), collide_b->get()) << "each name is a key of its own";

    // bad is a new key, so its loader runs, and the failing decoder's error comes back inside
    // CollideHit.
    const auto bad = collide("bad", true);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().debug_form(), "Loader(CollideHit(Syntax))");
    EXPECT_EQ(collide(ResourceKey::path("/x")).error().loader_error()->index(), 2u);
    // Once collide.hit is deleted, the new key gone makes a fresh read, which fails with the full
    // path under /gravelorn/.
    remove("gravelorn/collide.hit");
    EXPECT_EQ(collide("gone").error().loader_error()->debug_form(),
              R"(Framework(ResourceNotFound("/gravelorn/collide.hit")))");
    remove("dos_files.ron");
    // The index cached above would otherwise still answer. Once it is gone, even a path key fails
    // on the index first, and that failure arrives wrapped as Store.
    store = Store::create(".").value();  // forget the cached index
    EXPECT_EQ(collide(ResourceKey::path("/x")).error().loader_error()->debug_form(),
              R"(Store(Loader(Framework(ResourceNotFound("/dos_files.ron")))))");
}

// The /files.yaml frame reads an entry's file under /gravelorn/ and passes the entry's
// texture_size to the decoder.
TEST_F(LoaderTest, FilesYamlFrame) {
    dir.write("files.yaml", kFilesYaml);
    const auto menu = store.get<Blob>("menu.cel", *ctx, &LoaderTest::atlas_from_files_yaml);
    ASSERT_TRUE(menu) << menu.error().debug_form();
    EXPECT_EQ((*menu)->text, "menu sprites");
    EXPECT_EQ((*menu)->texture_size, 128);

    // A path key is refused, just as in the DOS frame.
    EXPECT_TRUE(atlas_from_files_yaml(ResourceKey::path("/x"), store, *ctx)
                    .error()
                    .is<YamlLoadError::PathLoadNotImplemented>());
    EXPECT_EQ(atlas_from_files_yaml("missing.cel", store, *ctx).error().debug_form(),
              R"(Framework(ResourceNotFound("/gravelorn/gone.cel")))");

    // A new store, so that no /files.yaml document read above can answer. The missing document
    // then comes back wrapped as Store.
    remove("files.yaml");
    Store fresh = Store::create(".").value();
    const auto no_yaml = atlas_from_files_yaml("menu.cel", fresh, *ctx);
    ASSERT_FALSE(no_yaml);
    EXPECT_EQ(no_yaml.error().debug_form(),
              R"(Store(Loader(Framework(ResourceNotFound("/files.yaml")))))");
}

// These entries do not return an error; instead the process exits with code 101. EXPECT_EXIT runs
// each call in a child process, so the fixture's state is untouched.
TEST_F(LoaderTest, FilesYamlWithoutTheEntryStopsTheProgram) {
    dir.write("files.yaml", kFilesYaml);
    // An unknown key, an entry with no file and a file given as a number all print nothing but
    // "yaml error".
    EXPECT_EXIT(atlas_from_files_yaml("unknown.cel", store, *ctx), testing::ExitedWithCode(101),
                "^yaml error\n");
    EXPECT_EXIT(atlas_from_files_yaml("nofile.cel", store, *ctx), testing::ExitedWithCode(101),
                "^yaml error\n");
    EXPECT_EXIT(atlas_from_files_yaml("numberfile.cel", store, *ctx), testing::ExitedWithCode(101),
                "^yaml error\n");
    // A side that is there but no size names the file.
    EXPECT_EXIT(atlas_from_files_yaml("hugesize.cel", store, *ctx), testing::ExitedWithCode(101),
                "^yaml error: Error \\{ message: \"/files.yaml: ");
    // A size written as a string fails the same way, and the message names /files.yaml.
    EXPECT_EXIT(atlas_from_files_yaml("badsize.cel", store, *ctx), testing::ExitedWithCode(101),
                "^yaml error: Error \\{ message: \"/files.yaml: ");
}

// One key is requested through two loaders. Whichever loader runs first fills the single cache
// entry for that key. The other loader's request is then answered from that entry, without reading
// its own index.
TEST_F(LoaderTest, BothAtlasLoadersShareOneEntryPerName) {
    // Through "/dos_files.ron" first: the "/files.yaml" request finds it without "/files.yaml".
    const auto dos = store.get<Blob>("troggsp2.cel", *ctx, &LoaderTest::atlas_from_dos_files);
    ASSERT_TRUE(dos) << dos.error().debug_form();
    // /files.yaml has not been written yet, so this request can only succeed from the cache. The
    // texture_size of 256 is the one that kDosFiles gives.
    const auto yaml = store.get<Blob>("troggsp2.cel", *ctx, &LoaderTest::atlas_from_files_yaml);
    ASSERT_TRUE(yaml) << yaml.error().debug_form();
    EXPECT_EQ(yaml->get(), dos->get());
    EXPECT_EQ((*yaml)->texture_size, 256);

    // Through "/files.yaml" first: the other way round.
    dir.write("files.yaml", kFilesYaml);
    // This request through /files.yaml fills the menu.cel entry.
    ASSERT_TRUE(store.get<Blob>("menu.cel", *ctx, &LoaderTest::atlas_from_files_yaml));
    const auto menu = store.get<Blob>("menu.cel", *ctx, &LoaderTest::atlas_from_dos_files);
    ASSERT_TRUE(menu) << "menu.cel is in no map of dos_files.ron, yet cached: "
                      << menu.error().debug_form();
    EXPECT_EQ((*menu)->text, "menu sprites");
}
