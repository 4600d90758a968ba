#pragma once
// Menu files such as "/menu.ron": one `Screen` record with its texts, images and cursor.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/ron/reader.hpp"
#include "platform/store/store_fwd.hpp"

namespace files {

// The longest text a screen line may hold: far more than 320 pixels can show, and a bound on
// what a menu file makes every frame lay out.
inline constexpr std::size_t kMaxTextBytes = 1024;

// One line of text on a screen; a longer string than kMaxTextBytes fails the file.
struct Text {
    std::string string;
    // The font's glyph table and sprite sheet name ("bold.f", "small.f").
    std::string font;
    bool bordered = false;  // each glyph advances 3 pixels less than its width
    bool centered = false;  // centred on the 320-pixel screen; `x` is not used
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    static constexpr platform::ron::RecordShape<6> kShape{
        "Text", {"string", "font", "bordered", "centered", "x", "y"}};
    static bool match_field_name(std::string_view declared, std::string_view written) {
        return declared == written;
    }
    static std::size_t field_index(std::string_view name);
    static bool deserialize(platform::ron::Reader& r, Text& out);
    static bool read_list_element(platform::ron::Reader& r, std::vector<Text>& list) {
        return deserialize(r, list.emplace_back());
    }
    friend bool operator==(const Text&, const Text&) = default;
};

// One image on a screen; written with the record name "Image".
struct MenuImage {
    std::string sheet;
    std::uint64_t image = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    static constexpr platform::ron::RecordShape<4> kShape{"Image", {"sheet", "image", "x", "y"}};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, MenuImage& out);
    static bool read_list_element(platform::ron::Reader& r, std::vector<MenuImage>& list) {
        return deserialize(r, list.emplace_back());
    }
    friend bool operator==(const MenuImage&, const MenuImage&) = default;
};

struct Screen {
    // Logical name of the background picture (a key of Files::scenes); none: no picture.
    std::optional<std::string> background;
    std::vector<Text> text;
    std::vector<MenuImage> images;
    // The selection marker; its `y` is not used.
    MenuImage cursor;

    static constexpr platform::ron::RecordShape<4> kShape{
        "Screen", {"background", "text", "images", "cursor"}, platform::ron::bit(0)};
    static std::size_t field_index(std::string_view name) { return kShape.index(name); }
    static bool deserialize(platform::ron::Reader& r, Screen& out);

    static tl::expected<Screen, platform::ron::Error> parse(std::istream& in) {
        return platform::ron::parse_stream<Screen>(in);
    }
    static tl::expected<Screen, platform::ron::Error> parse_str(std::string_view text) {
        return platform::ron::parse_text<Screen>(text);
    }
    static tl::expected<platform::store::Loaded<Screen>, MetadataLoadError> load(
        platform::store::ResourceKey key, platform::store::Store& store,
        platform::framework::Context& ctx);

    friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace files
