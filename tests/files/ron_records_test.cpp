// The record conventions of the ".ron" metadata files, on the records that use them.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/animation.hpp"
#include "files/damage.hpp"
#include "files/dos_files.hpp"
#include "files/movement.hpp"
#include "files/palettes.hpp"
#include "files/screen.hpp"

using namespace files;

namespace {

// A text and the start of the error it must give ("" when it must decode).
struct Case {
    std::string text;
    // Left empty when the text must decode; otherwise it holds a piece of text that the error must
    // contain.
    std::string error = "";
};

// Parses each text as T and checks it against its expectation. The match is a substring search in
// error().text(), while message() is only shown. gtest evaluates what follows << only when an
// assertion fails, so result.error() is never reached on a success.
template <class T>
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = T::parse_str(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(result.has_value()) << c.text << "\n-> " << result.error().message();
        } else if (result) {
            ADD_FAILURE() << c.text << "\nshould fail with: " << c.error;
        } else {
            EXPECT_NE(result.error().text().find(c.error), std::string::npos)
                << c.text << "\n-> " << result.error().message() << "\nexpected: " << c.error;
        }
    }
}

const char* const kCursor = R"(cursor: Image(sheet: "cur.cel", image: 0, x: 10, y: 0))";

std::string screen(const std::string& fields) { return "Screen(" + fields + ")"; }

// On a failure, records it and returns a default Screen, so the caller's comparisons still run and
// fail visibly.
Screen parse_screen(const std::string& text) {
    auto result = Screen::parse_str(text);
    EXPECT_TRUE(result.has_value()) << text << "\n-> " << (result ? "" : result.error().message());
    return result.value_or(Screen{});
}

// Parsed both by parse_str and by the stream parse, which must give the same result.
const std::string kDosFiles = R"(
Files(
    scenes: {"fo2": "FO2.PIV", "wab1": "wab1.piv"},
    terrain: {"wa1.t": Terrain(file: "wa1.t", terrain: Forest)},
    objects: {"troggsp2.cel": TextureAtlasFile(file: "TROGGSP2.CEL", texture_size: 512)},
    collide: "collide.hit",
)
)";

}  // namespace

TEST(RonRecords, FilesDecodesEveryField) {
    const auto files = Files::parse_str(kDosFiles);
    ASSERT_TRUE(files) << files.error().message();
    EXPECT_EQ(files->scenes.at("fo2"), "FO2.PIV");
    EXPECT_EQ(files->terrain.at("wa1.t"), (Terrain{"wa1.t", TerrainType::Forest}));
    EXPECT_EQ(files->objects.at("troggsp2.cel"), (TextureAtlasFile{"TROGGSP2.CEL", 512}));
    EXPECT_EQ(files->collide, "collide.hit");

    std::istringstream stream(kDosFiles);
    EXPECT_EQ(Files::parse(stream), files);
    // Files declares scenes, terrain, objects and collide, so collide is at index 3, and an
    // unknown name such as Collide gives 4, the field count. Likewise, Text's six fields put y at
    // 5 and the unknown z at 6.
    EXPECT_EQ(Files::field_index("collide"), 3u);
    EXPECT_EQ(Files::field_index("Collide"), 4u);
    EXPECT_EQ(Text::field_index("y"), 5u);
    EXPECT_EQ(Text::field_index("z"), 6u);
}

// The record name may be left out. When it is present, it must match exactly and be bare, and a
// comment may sit between the name and the parenthesis.
TEST(RonRecords, RecordNamesAreOptionalButExact) {
    const std::string body = R"((scenes: {}, terrain: {}, objects: {}, collide: "c"))";
    check<Files>({
        {"Files" + body},
        {body},
        {"Files /* c */ " + body},
        {"Filez" + body, "expected `(` or the record name `Files`, found `Filez`"},
        {"files" + body, "record name `Files`"},
        {"FilesX" + body, "record name `Files`"},
        {"\"Files\"" + body, "expected `(`"},
    });
    // The name checked is the one the record declares. MenuImage and SpriteImage both go by Image,
    // and their own type names are refused.
    check<Screen>({
        {screen(R"(text: [], images: [Image(sheet: "a", image: 1, x: 2, y: 3)], )" +
                std::string(kCursor))},
        {screen(R"(text: [], images: [(sheet: "a", image: 1, x: 2, y: 3)], )" +
                std::string(kCursor))},
        {screen(R"(text: [], images: [MenuImage(sheet: "a", image: 1, x: 2, y: 3)], )" +
                std::string(kCursor)),
         "record name `Image`"},
    });
    check<AnimationMap>({
        {R"({"a": Animation(frames: [Frame(images: [Image(sheet: "s", image: 0, x: 0, y: 0, image_type: NonSolid)])])})"},
        {R"({"a": (frames: [(images: [(sheet: "s", image: 0, x: 0, y: 0, image_type: NonSolid)])])})"},
        {R"({"a": (frames: [(images: [SpriteImage(sheet: "s", image: 0, x: 0, y: 0, image_type: NonSolid)])])})",
         "record name `Image`"},
    });
}

TEST(RonRecords, FieldsInAnyOrderAndUndeclaredFieldsSkipped) {
    // The reference value that both texts below must equal.
    const Screen reference = parse_screen(screen(
        R"(background: Some("fo2"), text: [Text(string: "Go", font: "bold.f", bordered: true, centered: false, x: 1, y: 2)], images: [], )" +
        std::string(kCursor)));
    EXPECT_EQ(reference.background, "fo2");
    ASSERT_EQ(reference.text.size(), 1u);
    EXPECT_EQ(reference.text[0], (Text{"Go", "bold.f", true, false, 1, 2}));
    EXPECT_EQ(reference.cursor, (MenuImage{"cur.cel", 0, 10, 0}));

    const std::vector<std::string> same = {
        // reversed at both levels
        screen(
            std::string(kCursor) +
            R"(, images: [], text: [(y: 2, x: 1, centered: false, bordered: true, font: "bold.f", string: "Go")], background: Some("fo2"))"),
        // undeclared fields of every kind of value, trailing commas and comments everywhere
        screen(R"(
            extra: "text", more: [1, 2, [3]], nested: Thing(a: 1, b: (2, 3)), map: {"k": None},
            background: Some("fo2"), // the picture
            text: [Text(string: "Go", font: "bold.f", bordered: true, centered: false, x: 1, y: 2, colour: 7,),],
            images: [ /* none */ ],
        )" + std::string(kCursor) +
               ","),
    };
    for (const auto& text : same) EXPECT_EQ(parse_screen(text), reference) << text;

    check<Screen>({
        // an undeclared field still needs a well-formed value
        {screen(R"(extra: [1,,], text: [], images: [], )" + std::string(kCursor)),
         "expected a value"},
        {screen(R"(extra: , text: [], images: [], )" + std::string(kCursor)), "expected a value"},
        {screen(R"(text: [] images: [], )" + std::string(kCursor)), "expected `,` or `)`"},
        {screen(R"(text [], images: [], )" + std::string(kCursor)),
         "expected `:` after the field name `text`"},
        {screen(R"("text": [], images: [], )" + std::string(kCursor)), "expected a field name"},
        {screen(R"(text: [], images: [], )" + std::string(kCursor) + ", ,"),
         "expected a field name"},
    });
}

TEST(RonRecords, MissingAndRepeatedFields) {
    // Each message names the field in backticks and the record that the field belongs to.
    check<Screen>({
        {screen(R"(images: [], )" + std::string(kCursor)), "missing field `text` in `Screen`"},
        {screen(R"(text: [], images: [])"), "missing field `cursor` in `Screen`"},
        // the first missing one in declaration order
        {screen(R"(images: [])"), "missing field `text`"},
        {screen(""), "missing field `text`"},
        // a repeated field fails before its value is read, optional fields too
        {screen(R"(background: None, background: Some("fo2"), text: [], images: [], )" +
                std::string(kCursor)),
         "duplicate field `background` in `Screen`"},
        {screen(R"(text: [], text: [oops], images: [], )" + std::string(kCursor)),
         "duplicate field `text`"},
        // a malformed value fails even when a required field is missing too
        {screen(R"(text: [Text(string: 1)])"), "expected a string"},
    });
    // Nested records report their own names, as Vector and StepDistance show here.
    check<MovementMap>({
        {R"({"knight": StepDistance(x_axis: [[Vector(i: 1)]], y_axis: [])})",
         "missing field `j` in `Vector`"},
        {R"({"knight": StepDistance(x_axis: [[Vector(i: 1, j: 2, i: 3)]], y_axis: [])})",
         "duplicate field `i` in `Vector`"},
        {R"({"knight": StepDistance(x_axis: [])})", "missing field `y_axis` in `StepDistance`"},
    });
}

TEST(RonRecords, OptionalFields) {
    // The required fields, appended after whichever optional field is under test.
    const std::string rest = R"(text: [], images: [], )" + std::string(kCursor);
    EXPECT_EQ(parse_screen(screen(rest)).background, std::nullopt);
    EXPECT_EQ(parse_screen(screen("background: None, " + rest)).background, std::nullopt);
    EXPECT_EQ(parse_screen(screen(R"(background: Some("fo2"), )" + rest)).background, "fo2");
    // An optional field must be written as Some(...) or None; a bare value is refused.
    check<Screen>({{screen(R"(background: "fo2", )" + rest), "expected `Some(...)` or `None`"}});

    // An absent order and an order of None both give no value. Some takes a list, which may hold
    // negative numbers.
    const auto animations = AnimationMap::parse_str(R"({
        "none": Animation(frames: [], order: None),
        "absent": Animation(frames: []),
        "some": Animation(frames: [Frame(images: [])], order: Some([2, 0, -1])),
    })");
    ASSERT_TRUE(animations) << animations.error().message();
    EXPECT_EQ(animations->at("none").order, std::nullopt);
    EXPECT_EQ(animations->at("absent").order, std::nullopt);
    EXPECT_EQ(animations->at("some").order, (std::vector<std::int32_t>{2, 0, -1}));
    check<AnimationMap>(
        {{R"({"a": Animation(order: None)})", "missing field `frames` in `Animation`"}});
}

TEST(RonRecords, IntegerFieldsFollowTheirTypes) {
    // Image's x is signed and Text's x is unsigned, so the same word can pass in one and fail in
    // the other.
    const auto image = [](const std::string& x) {
        return screen(R"(text: [], images: [Image(sheet: "s", image: 0, x: )" + x +
                      R"(, y: 0)], )" + std::string(kCursor));
    };
    const auto text = [](const std::string& x) {
        return screen(
            R"(text: [Text(string: "", font: "f", bordered: false, centered: false, x: )" + x +
            R"(, y: 0)], images: [], )" + std::string(kCursor));
    };
    EXPECT_EQ(parse_screen(image("-1")).images.at(0).x, -1);
    EXPECT_EQ(parse_screen(image("0x10")).images.at(0).x, 16);
    EXPECT_EQ(parse_screen(text("0x10")).text.at(0).x, 16u);
    // 4294967296 is 2^32, one more than the largest u32, and 2147483648 is 2^31, one more than the
    // largest i32.
    check<Screen>({{text("-1"), "expected an unsigned integer (u32)"},
                   {text("4294967296"), "integer out of range for u32"},
                   {image("2147483648"), "integer out of range for i32"},
                   {text("\"1\""), "expected an integer (u32)"}});

    // with() replaces the first IMG with the image number under test.
    const std::string sprite =
        R"({"a": (frames: [(images: [Image(sheet: "s", image: IMG, x: -12, y: 3, image_type: Collider)])])})";
    const auto with = [&](const std::string& img) {
        return std::string(sprite).replace(sprite.find("IMG"), 3, img);
    };
    // 18446744073709551615 is the largest u64, and the image field holds it exactly.
    const auto animations = AnimationMap::parse_str(with("18446744073709551615"));
    ASSERT_TRUE(animations) << animations.error().message();
    const SpriteImage& part = animations->at("a").frames.at(0).images.at(0);
    EXPECT_EQ(part, (SpriteImage{"s", UINT64_MAX, -12, 3, ImageType::Collider}));
    check<AnimationMap>({{with("-1"), "expected an unsigned integer (u64)"}});
}

TEST(RonRecords, EnumerationsByExactBareName) {
    const auto terrain = [](const std::string& t) {
        return R"(Files(scenes: {}, terrain: {"x": Terrain(file: "x", terrain: )" + t +
               R"()}, objects: {}, collide: ""))";
    };
    // Each name in kNames must decode to the value at its own position in the list.
    for (std::size_t i = 0; i < TerrainType::kNames.size(); ++i) {
        SCOPED_TRACE(std::string(TerrainType::kNames[i]));
        const auto files = Files::parse_str(terrain(std::string(TerrainType::kNames[i])));
        EXPECT_TRUE(files);
        if (!files) continue;
        EXPECT_EQ(std::size_t(files->terrain.at("x").terrain), i);
    }
    // A quoted name, the wrong case and a name with an argument are all refused.
    check<Files>({
        {terrain("\"Forest\""), "expected a variant name"},
        {terrain("forest"),
         "unknown variant `forest`, expected one of `Grassland`, `Forest`, `Swampland`, "
         "`Wasteland`"},
        {terrain("Forest(1)"), "expected `,` or `)`"},
    });

    const auto part = [](const std::string& t) {
        return R"({"a": (frames: [(images: [(sheet: "s", image: 0, x: 0, y: 0, image_type: )" + t +
               ")])])}";
    };
    const auto animations = AnimationMap::parse_str(part("Collidee"));
    ASSERT_TRUE(animations);
    EXPECT_EQ(animations->at("a").frames[0].images[0].image_type, ImageType::Collidee);
    // Collidee is second in the list of names that the error message gives, and its value is 1.
    EXPECT_EQ(int(animations->at("a").frames[0].images[0].image_type), 1);
    check<AnimationMap>({
        {part("\"Collidee\""), "expected a variant name"},
        {part("collidee"),
         "unknown variant `collidee`, expected one of `NonSolid`, `Collidee`, `Collider`, `Blood`, "
         "`BloodStain`"},
    });

    // from_name does the same lookup without any surrounding text, and its error lists the names
    // it accepts.
    EXPECT_EQ(ImageType::from_name("BloodStain"), ImageType(ImageType::BloodStain));
    EXPECT_EQ(Asset::from_name("Wasteland"), Asset(Asset::Wasteland));
    const auto unknown = Asset::from_name("Trogg");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(),
              "unknown variant `Trogg`, expected one of `BlueKnight`, `OrangeKnight`, `RedKnight`, "
              "`GreenKnight`, `BlackKnight`, `BlueFlashKnight`, `OrangeFlashKnight`, "
              "`RedFlashKnight`, `GreenFlashKnight`, `BlackFlashKnight`, `TroggSpear`, "
              "`Grassland`, `Forest`, `Swampland`, `Wasteland`");
}

// In every kind of map, a repeated key keeps the later value, and a trailing comma is allowed.
TEST(RonRecords, MapsKeepTheLaterEntry) {
    const auto files = Files::parse_str(
        R"(Files(scenes: {"fo2": "first.piv", "fo2": "second.piv"}, terrain: {}, objects: {}, collide: ""))");
    ASSERT_TRUE(files);
    EXPECT_EQ(files->scenes.at("fo2"), "second.piv");

    const auto entities =
        EntityFileMap::parse_str(R"({"knight": "/a.ron", "knight": "/knight.ron",})");
    ASSERT_TRUE(entities);
    EXPECT_EQ(*entities, (EntityFileMap{{"knight", "/knight.ron"}}));

    const auto damage =
        DamageMap::parse_str(R"({"knight": {"swing": 3, "thrust": 0x4}, "dagger": {}})");
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->at("knight").at("thrust"), 4u);
    EXPECT_TRUE(damage->at("dagger").empty());
    // Damage values must be unsigned, and the map keys must be quoted strings.
    check<DamageMap>(
        {{R"({"knight": {"swing": -3}})", "unsigned"}, {R"({knight: {}})", "expected a string"}});
}

TEST(RonRecords, PaletteOverridesKeyedByAssetAndIndex) {
    // The second BlueKnight entry replaces the first map whole rather than merging into it, so
    // only {3: 2} is left. Inside it, the repeated key 3 also keeps the later value.
    const auto palettes = AssetPaletteMap::parse_str(R"({
        BlueKnight: {1: 0x0f00, 2: 4095},
        TroggSpear: {},
        BlueKnight: {3: 0b1, 3: 2},
    })");
    ASSERT_TRUE(palettes) << palettes.error().message();
    EXPECT_EQ(palettes->size(), 2u);
    EXPECT_EQ(palettes->at(Asset::BlueKnight), (ColourOverrides{{3, 2}}));
    EXPECT_EQ(int(palettes->begin()->first), 0);
    EXPECT_TRUE(palettes->at(Asset::TroggSpear).empty());
    // Keys must be bare asset names, and override values must fit in a u16, from 0 to 65535.
    check<AssetPaletteMap>({
        {R"({"TroggSpear": {}})", "expected a variant name"},
        {R"({Trogg: {}})", "unknown variant `Trogg`"},
        {R"({TroggSpear: {1: 65536}})", "integer out of range for u16"},
        {R"({TroggSpear: {-1: 1}})", "unsigned"},
    });
}

TEST(RonRecords, MovementTablesAcceptAnyShape) {
    // The inner lists may have any length, including zero. Vector may drop its name and may list i
    // and j in either order.
    const auto movement = MovementMap::parse_str(R"({"knight": StepDistance(
        x_axis: [[Vector(i: -2, j: 0), (j: 0, i: -3)], [], [Vector(i: 2, j: 0)]],
        y_axis: [[(i: 0, j: -1)]],
    )})");
    ASSERT_TRUE(movement) << movement.error().message();
    const StepDistance& knight = movement->at("knight");
    ASSERT_EQ(knight.x_axis.size(), 3u);
    EXPECT_EQ(knight.x_axis[0], (std::vector<Vector>{{-2, 0}, {-3, 0}}));
    EXPECT_TRUE(knight.x_axis[1].empty());
    EXPECT_EQ(knight.y_axis[0][0], (Vector{0, -1}));
}

TEST(RonRecords, OnlyBlanksAndCommentsAfterTheValue) {
    const std::string files = R"(Files(scenes: {}, terrain: {}, objects: {}, collide: ""))";
    check<Files>({
        {files + " // done\n /* c /* d */ */ \n"},
        {files + " " + files, "unexpected text after the value"},
        {files + ",", "unexpected text after the value"},
        {files + " /* open", "unclosed block comment"},
        {"", "expected `(`"},
    });
    // The same rule holds for a map, which needs `{` where a record needs `(`.
    check<EntityFileMap>({{"{} {}", "unexpected text after the value"}, {"", "expected `{`"}});
}

TEST(RonRecords, UnreadableOrNonUtf8TextIsADecodingError) {
    // The two escaped bytes are not valid UTF-8.
    EXPECT_FALSE(Files::parse_str("Files(collide: \"\xC0\xAF\")"));
    std::istringstream broken("Files(");
    // badbit makes the stream read fail, and parse reports that failure with its own message.
    broken.setstate(std::ios::badbit);
    const auto result = Files::parse(broken);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "failed to read the stream");
}

TEST(RonRecords, ATextLongerThanALineCanHoldFails) {
    // Builds the text of a Text record whose string holds exactly `bytes` bytes.
    const auto text = [](std::size_t bytes) {
        return "Text(string: \"" + std::string(bytes, 'a') +
               "\", font: \"bold.f\", bordered: true, centered: false, x: 0, y: 0)";
    };
    // A string of exactly kMaxTextBytes bytes still decodes; one byte more fails. The message
    // counts 1025 bytes, so the bound is 1024.
    const auto longest = platform::ron::parse_text<Text>(text(kMaxTextBytes));
    ASSERT_TRUE(longest) << longest.error().message();
    EXPECT_EQ(longest->string.size(), kMaxTextBytes);
    const auto longer = platform::ron::parse_text<Text>(text(kMaxTextBytes + 1));
    ASSERT_FALSE(longer);
    EXPECT_NE(longer.error().message().find("1025 bytes"), std::string::npos)
        << longer.error().message();
}
