// The format loaders on the shared DOS-file frames, over a resource folder built here.
#include <gtest/gtest.h>

#include <filesystem>

#include "dosfmt/cel.hpp"
#include "dosfmt/collide.hpp"
#include "dosfmt/piv.hpp"
#include "dosfmt/terrain.hpp"
#include "files/collide.hpp"
#include "files/collide_load_error.hpp"
#include "files/error.hpp"
#include "files/terrain.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/limits.hpp"
#include "support/temp_dir.hpp"

using objects::TextureAtlas;
using piv::Piv;
using platform::store::ResourceKey;

namespace {

// The DOS index, mapping keys to files under "/gravelorn". Texture sizes 5181 and 5182 sit on
// either side of the atlas byte budget. "tiny.cel" reuses TROGGSP2.CEL with a side too small for
// its 20-wide sprite.
constexpr std::string_view kDosFiles = R"(Files(
    scenes: {"fo2": "FO2.PIV", "broken": "BROKEN.PIV", "missing": "NONE.PIV"},
    terrain: {"wa1.t": Terrain(file: "WA1.T", terrain: Wasteland)},
    objects: {
        "troggsp2.cel": TextureAtlasFile(file: "TROGGSP2.CEL", texture_size: 64),
        "tiny.cel": TextureAtlasFile(file: "TROGGSP2.CEL", texture_size: 8),
        "largest.cel": TextureAtlasFile(file: "TROGGSP2.CEL", texture_size: 5181),
        "past.cel": TextureAtlasFile(file: "TROGGSP2.CEL", texture_size: 5182),
    },
    collide: "COLLIDE.HIT",
))";

// The second index. It also lists "troggsp2.cel" with a different file and size, which
// AtlasesThroughEitherIndex uses to show that an atlas already made under that key is returned as
// is.
constexpr std::string_view kFilesYaml = R"(objects:
  troggsp2.cel:
    file: OTHER.CEL
    texture_size: 32
  other.cel:
    file: OTHER.CEL
    texture_size: 32
  small.cel:
    file: OTHER.CEL
    texture_size: 4
  past.cel:
    file: OTHER.CEL
    texture_size: 5182
)";

// Each row of pixels is padded to a multiple of 16, so filled(20, 10, 1) holds (20+15)&~15 = 32
// bytes per row, 320 in all, each set to the given index.
dosfmt::CelPicture filled(std::uint16_t w, std::uint16_t h, std::uint8_t index) {
    return {w, h, 0x0F, std::vector<std::uint8_t>(((w + 15u) & ~15u) * h, index)};
}

class DosLoaders : public testing::Test {
protected:
    // Writes both indexes and every resource file under the temp folder. The filesystem root and
    // the store then both use that folder, so paths in the indexes resolve to these files.
    void SetUp() override {
        dir_.write("dos_files.ron", kDosFiles);
        dir_.write("files.yaml", kFilesYaml);
        // 64000 pixels of index 3 with pixel 5 set to 1, under a four-colour palette. Pictures
        // compares the loaded result with a direct decode of these same bytes.
        std::vector<std::size_t> pixels(64000, 3);
        pixels[5] = 1;
        piv_file_ = dosfmt::write_piv(std::vector<std::uint16_t>{0, 0x111, 0x222, 0x333},
                                      dosfmt::piv_body(pixels, 2));
        dir_.write("gravelorn/FO2.PIV", piv_file_);
        // Three bytes, too short for a picture header.
        dir_.write("gravelorn/BROKEN.PIV", std::vector<std::uint8_t>{0, 1, 2});
        const std::vector<dosfmt::CelPicture> sprites = {filled(20, 10, 1), filled(16, 16, 2)};
        dir_.write("gravelorn/TROGGSP2.CEL", dosfmt::write_cel(sprites));
        const std::vector<dosfmt::CelPicture> other = {filled(8, 8, 5)};
        dir_.write("gravelorn/OTHER.CEL", dosfmt::write_cel(other));
        // TerrainFiles shows the first field of each record turned into a name and the other three
        // fields kept as they are.
        const std::vector<dosfmt::TerrainRecord> objects = {{3, 2, 40, 50}, {1, 0, 7, 8}};
        dir_.write("gravelorn/WA1.T",
                   dosfmt::write_terrain(std::vector<std::uint16_t>{150, 170}, objects));
        const std::vector<dosfmt::CollideBlock> blocks = {
            {"troggsp2.cel", {std::nullopt, {{{3, 4}}}}}};
        dir_.write("gravelorn/COLLIDE.HIT", dosfmt::write_collide_hit(blocks));

        platform::framework::Filesystem fs;
        fs.add_root(dir_.path());
        ctx_ = platform::framework::Context::headless(std::move(fs));
        store_.emplace(platform::store::Store::create(dir_.path()).value());
    }

    test_support::TempDir dir_;
    std::vector<std::uint8_t> piv_file_;
    std::unique_ptr<platform::framework::Context> ctx_;
    std::optional<platform::store::Store> store_;
};

}  // namespace

// The store loads the first time, then returns the same object for the same key, as the pointer
// comparison shows.
TEST_F(DosLoaders, Pictures) {
    auto first = store_->get<Piv>("fo2", *ctx_);
    ASSERT_TRUE(first.has_value()) << first.error().debug_form();
    EXPECT_EQ(**first, Piv::read(piv_file_).value());
    auto second = store_->get<Piv>("fo2", *ctx_);
    EXPECT_EQ(first->get(), second->get());

    struct Case {
        const char* key;
        std::string debug_form;
    };
    // A key missing from the index, an indexed file that is absent (reported with its full path),
    // and a file too short to decode.
    const std::vector<Case> cases = {
        {"absent", "Loader(NotInDosFiles)"},
        {"missing", "Loader(Framework(ResourceNotFound(\"/gravelorn/NONE.PIV\")))"},
        {"broken",
         "Loader(Io(Error { kind: InvalidData, message: \"corrupt PIV picture: file of 3 bytes has "
         "no header\" }))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto piv = store_->get<Piv>(c.key, *ctx_);
        EXPECT_FALSE(piv.has_value()) << c.key;
        if (piv.has_value()) continue;
        EXPECT_EQ(piv.error().debug_form(), c.debug_form) << c.key;
    }
    // A path key is refused even though the file exists.
    auto path = store_->get<Piv>(ResourceKey::path("/gravelorn/FO2.PIV"), *ctx_);
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(path.error().message(), "Path not implemented");
}

TEST_F(DosLoaders, AtlasesThroughEitherIndex) {
    // Through the DOS index: side 64, and the sprites' own widths (20 and 16), not their padded
    // row widths.
    auto dos = store_->get<TextureAtlas>("troggsp2.cel", *ctx_, &TextureAtlas::load_from_dos_files);
    ASSERT_TRUE(dos.has_value()) << dos.error().debug_form();
    EXPECT_EQ((*dos)->texture_size, 64);
    EXPECT_EQ((*dos)->image_widths, (std::vector<std::int32_t>{20, 16}));
    EXPECT_EQ((*dos)->pixels[0], 1u);
    // The same name through "/files.yaml" finds the atlas already made, whatever its entry says.
    auto yaml =
        store_->get<TextureAtlas>("troggsp2.cel", *ctx_, &TextureAtlas::load_from_files_yaml);
    ASSERT_TRUE(yaml.has_value());
    EXPECT_EQ(yaml->get(), dos->get());

    auto other = store_->get<TextureAtlas>("other.cel", *ctx_, &TextureAtlas::load_from_files_yaml);
    ASSERT_TRUE(other.has_value()) << other.error().debug_form();
    EXPECT_EQ((*other)->texture_size, 32);
    EXPECT_EQ((*other)->rects, (std::vector<objects::Rect>{{0, 0, 16, 8}}));

    // A side of 8 cannot hold the 20×10 sprite. Both indexes report the side asked for in the same
    // variant.
    auto tiny = store_->get<TextureAtlas>("tiny.cel", *ctx_, &TextureAtlas::load_from_dos_files);
    ASSERT_FALSE(tiny.has_value());
    EXPECT_EQ(tiny.error().debug_form(),
              "Loader(TextureSizeTooSmall(TextureSizeTooSmall { texture_size: 8 }))");
    EXPECT_EQ(tiny.error().message(), "Increase texture size 8 to the next power of 2");
    auto small = store_->get<TextureAtlas>("small.cel", *ctx_, &TextureAtlas::load_from_files_yaml);
    ASSERT_FALSE(small.has_value());
    EXPECT_EQ(small.error().debug_form(),
              "Loader(TextureSizeTooSmall(TextureSizeTooSmall { texture_size: 4 }))");
}

// The decoded atlas's budget: the largest side within it loads; one more stops the program
// before the atlas is made, naming the sheet, the side and the budget, through either index.
TEST_F(DosLoaders, AtlasesWithinTheirBudget) {
    // The budget check for side 5181 is evaluated at compile time, so the success case is known to
    // sit inside the budget.
    static_assert(objects::atlas_bytes(5181) <= objects::kMaxAtlasBytes);
    auto largest =
        store_->get<TextureAtlas>("largest.cel", *ctx_, &TextureAtlas::load_from_dos_files);
    ASSERT_TRUE(largest.has_value()) << largest.error().debug_form();
    // One colour index per texel: 5181 × 5181 entries.
    EXPECT_EQ((*largest)->pixels.size(), std::size_t{5181} * 5181);

    // A regex on the death test's stderr, so the parentheses are escaped. It must match the whole
    // message, which ends in a line feed.
    const char* past =
        "^the sprite sheet \"past.cel\" asks for texture_size 5182: its atlas would take "
        "134265620 bytes \\(colour indices and colour image\\), more than the budget of "
        "134217728 bytes for one sheet\n$";
    // EXPECT_EXIT runs the call in a child process that must exit with code 101. The cast discards
    // the result, which is never returned.
    EXPECT_EXIT(static_cast<void>(store_->get<TextureAtlas>("past.cel", *ctx_,
                                                            &TextureAtlas::load_from_dos_files)),
                testing::ExitedWithCode(101), past);
    EXPECT_EXIT(static_cast<void>(store_->get<TextureAtlas>("past.cel", *ctx_,
                                                            &TextureAtlas::load_from_files_yaml)),
                testing::ExitedWithCode(101), past);
}

// The terrain type comes from the index entry. The header values and objects come from the file.
TEST_F(DosLoaders, TerrainFiles) {
    auto terrain = store_->get<files::terrain::TerrainFile>("wa1.t", *ctx_);
    ASSERT_TRUE(terrain.has_value()) << terrain.error().debug_form();
    EXPECT_EQ((*terrain)->header_values, (std::vector<std::uint32_t>{150, 170}));
    EXPECT_EQ((*terrain)->terrain_type, files::TerrainType::Wasteland);
    EXPECT_EQ((*terrain)->objects,
              (std::vector<files::terrain::TerrainObject>{{"wa1", 2, 40, 50}, {"fo2", 0, 7, 8}}));
    // "wa2.t" has no index entry.
    EXPECT_EQ(store_->get<files::terrain::TerrainFile>("wa2.t", *ctx_).error().debug_form(),
              "Loader(NotInDosFiles)");
}

// Any key loads the one collide file the index names. Each key gets its own cached object, so the
// pointers differ while the contents are equal.
TEST_F(DosLoaders, CollisionPoints) {
    auto collide = store_->get<files::collide::CollisionBoxes>("collide", *ctx_);
    ASSERT_TRUE(collide.has_value()) << collide.error().debug_form();
    auto any = store_->get<files::collide::CollisionBoxes>("any name", *ctx_);
    ASSERT_TRUE(any.has_value());
    EXPECT_NE(collide->get(), any->get());  // a key of its own, the same file
    EXPECT_EQ(**collide, **any);
    EXPECT_EQ((*collide)->sheets.at("troggsp2.cel").size(), 2u);

    // The file is rewritten with CRLF line ends and read under a new key, so it is read again
    // rather than taken from the cache.
    dir_.write("gravelorn/COLLIDE.HIT", std::string_view("troggsp2.cel\r\n00\r\n99\r\n"));
    auto broken = store_->get<files::collide::CollisionBoxes>("again", *ctx_);
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().debug_form(),
              "Loader(CollideHit(Syntax(SyntaxError { line: 1, column: 1, expected: "
              "[named_collision] })))");
    auto path = store_->get<files::collide::CollisionBoxes>(ResourceKey::path("/x"), *ctx_);
    EXPECT_EQ(path.error().debug_form(), "Loader(PathLoadNotImplemented)");

    // There, but it cannot be read (larger than any resource file may be): the reader's own
    // I/O error, not a framework error.
    std::filesystem::resize_file(dir_.path() / "gravelorn/COLLIDE.HIT",
                                 platform::framework::kMaxResourceFileBytes + 1);
    // After resize_file makes the file one byte larger than kMaxResourceFileBytes, the error comes
    // from the collide reader as its Io variant, and its message names COLLIDE.HIT.
    auto unreadable = store_->get<files::collide::CollisionBoxes>("unreadable", *ctx_);
    ASSERT_FALSE(unreadable.has_value());
    const auto* hit =
        unreadable.error().loader_error()->get_if<files::CollideLoadError::CollideHit>();
    ASSERT_NE(hit, nullptr) << unreadable.error().debug_form();
    EXPECT_TRUE(hit->error.is<files::collide::CollideError::Io>()) << hit->error.debug_form();
    EXPECT_NE(hit->error.message().find("COLLIDE.HIT"), std::string::npos) << hit->error.message();
}

// With no dos_files.ron in the folder, reading the index fails first, so a path key never reaches
// its own refusal. Pictures report FilesRon and collision points report Store.
TEST(DosLoadersWithoutIndex, FilesRonComesBeforeTheKey) {
    test_support::TempDir dir;
    platform::framework::Filesystem fs;
    fs.add_root(dir.path());
    auto ctx = platform::framework::Context::headless(std::move(fs));
    auto store = platform::store::Store::create(dir.path()).value();
    auto piv = store.get<Piv>(ResourceKey::path("/gravelorn/FO2.PIV"), *ctx);
    ASSERT_FALSE(piv.has_value());
    EXPECT_TRUE(piv.error().loader_error()->is<files::LoadError::FilesRon>());
    auto collide = store.get<files::collide::CollisionBoxes>(ResourceKey::path("/x"), *ctx);
    ASSERT_FALSE(collide.has_value());
    EXPECT_TRUE(collide.error().loader_error()->is<files::CollideLoadError::Store>());
}
