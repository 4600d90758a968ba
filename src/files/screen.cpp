/*
 * Reads the records of a menu screen from RON. Each deserialize hands the reader its record shape
 * and a lambda; the switch in that lambda picks the member to fill from a field's position in
 * kShape. Screen's text and images lists are filled through the element readers declared with Text
 * and MenuImage. Text checks its string's length as soon as the string is read, so one overlong
 * line fails the whole file. load reads the file through load_metadata with the key and context
 * only.
 */
#include "files/screen.hpp"

#include <fmt/format.h>

#include "files/metadata_loader.hpp"

namespace ron = platform::ron;

namespace files {

// Matches names exactly through match_field_name. A name matching none of the six gives
// kShape.fields.size(), 6, one past the last index.
std::size_t Text::field_index(std::string_view name) {
    for (std::size_t i = 0; i < kShape.fields.size(); ++i) {
        if (match_field_name(kShape.fields[i], name)) return i;
    }
    return kShape.fields.size();
}

bool Text::deserialize(ron::Reader& r, Text& out) {
    return r.record(kShape, [&](std::size_t field) {
        switch (field) {
            case 0:
                if (!r.read(out.string)) return false;
                // The check follows the read, so an overlong string is read in full before the
                // file fails. A string of exactly kMaxTextBytes (1024) bytes passes.
                if (out.string.size() > kMaxTextBytes) {
                    return r.fail(fmt::format("a text of {} bytes, more than the {} of a line",
                                              out.string.size(), kMaxTextBytes));
                }
                return true;
            case 1:
                return r.read(out.font);
            case 2:
                return r.read(out.bordered);
            case 3:
                return r.read(out.centered);
            case 4:
                return r.read(out.x);
            // Any position past 4 reads y, the sixth field.
            default:
                return r.read(out.y);
        }
    });
}

bool MenuImage::deserialize(ron::Reader& r, MenuImage& out) {
    return r.record(kShape, [&](std::size_t field) {
        switch (field) {
            case 0:
                return r.read(out.sheet);
            case 1:
                return r.read(out.image);
            case 2:
                return r.read(out.x);
            default:
                return r.read(out.y);
        }
    });
}

bool Screen::deserialize(ron::Reader& r, Screen& out) {
    return r.record(kShape, [&](std::size_t field) {
        switch (field) {
            case 0:
                return r.read(out.background);
            case 1:
                return r.read(out.text);
            case 2:
                return r.read(out.images);
            default:
                return r.read(out.cursor);
        }
    });
}

tl::expected<platform::store::Loaded<Screen>, MetadataLoadError> Screen::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    // The store parameter is unnamed and unused.
    return load_metadata<Screen>(key, ctx);
}

}  // namespace files
