#pragma once
// The weapon collision points of "collide.hit": for every sprite file with weapon images, the
// striking points of each image.
//
// The file is ASCII text of line-feed-terminated lines, a sequence of blocks:
//   troggsp2.cel        the sprite file name
//   00                  an image without points, or
//   03 / 00 / 010020... a count line (not used), the padding line "00", and one line of
//                       six-digit groups, each a three-digit x and a three-digit y
//   99                  the end of the block
// Reading stops quietly at the first block that does not match; only a first block that
// does not match is an error.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "files/collide_error.hpp"
#include "files/collide_grammar.hpp"
#include "files/error_fwd.hpp"
#include "platform/framework/context_fwd.hpp"
#include "platform/store/store_fwd.hpp"

namespace files::collide {

// The longest collision-point file read. The game's own is a few KB (a block per sprite
// file, a line per image); the parse tree of a text is some 37 times its size, so a longer
// text is refused before it is parsed.
inline constexpr std::size_t kMaxCollideBytes = std::size_t{1} << 20;

struct CollisionPoints {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> points;  // (x, y), in file order
    std::uint32_t max_x = 0;
    std::uint32_t max_y = 0;

    friend bool operator==(const CollisionPoints&, const CollisionPoints&) = default;
    std::string debug_form() const;
};

// Sprite file name -> one entry per image of that file; none for an image without points.
struct CollisionBoxes {
    std::map<std::string, std::vector<std::optional<CollisionPoints>>, std::less<>> sheets;

    // The store's loader: reads "/gravelorn/" + the `collide` file of "/dos_files.ron",
    // whatever the key's name.
    static tl::expected<platform::store::Loaded<CollisionBoxes>,
                        BasicCollideLoadError<CollideError>>
    load(platform::store::ResourceKey key, platform::store::Store& store,
         platform::framework::Context& ctx);

    friend bool operator==(const CollisionBoxes&, const CollisionBoxes&) = default;
};

// Reads the whole collision-point file. A file longer than kMaxCollideBytes or invalid UTF-8
// is an Io error; a first block that does not match the grammar a Syntax error.
tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::span<const std::uint8_t> bytes);
tl::expected<CollisionBoxes, CollideError> parse_collide_hit(std::string_view text);

}  // namespace files::collide

// Complete with files/collide_load_error.hpp, which the loader's callers include.
namespace files {
using CollideLoadError = BasicCollideLoadError<collide::CollideError>;
}  // namespace files
