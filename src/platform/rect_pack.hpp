#pragma once
// Skyline bottom-left rectangle packer for texture atlases.
//
// Rectangles are placed one at a time, in the order asked (never reordered), without
// rotation and without padding, into a square of a given side. The skyline is the upper
// outline of what has been placed so far (y grows downwards from the top edge), kept as
// segments of equal height. A rectangle may start at the left end of any segment and rests
// on the highest segment under its span. Of the positions where it fits, the packer takes
// the one whose bottom edge (y + h) is smallest, then the one that starts on the narrower
// segment, then the leftmost.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace platform::rect_pack {

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
    // Rect { x: 0, y: 0, w: 16, h: 8 }
    std::string debug_form() const;
};

struct Size {
    std::int32_t w = 0;
    std::int32_t h = 0;
};

class Packer {
public:
    // An empty square of the given side; a side of 0 or less holds nothing but empty
    // rectangles.
    explicit Packer(std::int32_t side);

    // Places a w × h rectangle and returns where it went, or nullopt when it fits nowhere
    // (negative sizes never fit). A refused rectangle leaves the packer unchanged, so later
    // ones may still fit. A rectangle of width or height 0 is placed by the same rule but
    // takes no room.
    std::optional<Rect> pack(std::int32_t w, std::int32_t h);

    std::int32_t side() const { return side_; }

    // The current outline, left to right: segments of width > 0 that cover the side exactly,
    // no two neighbours of the same height. Empty for a side of 0 or less.
    struct Segment {
        std::int32_t x;
        std::int32_t y;
        std::int32_t w;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    const std::vector<Segment>& skyline() const { return skyline_; }

private:
    std::int32_t side_;
    std::vector<Segment> skyline_;
};

// The first rectangle, in the order given, that fits nowhere.
struct DoesNotFit {
    std::size_t index = 0;
    friend bool operator==(const DoesNotFit&, const DoesNotFit&) = default;
};

// Packs all sizes in order into a fresh square; stops at the first that does not fit.
tl::expected<std::vector<Rect>, DoesNotFit> pack_all(std::int32_t side,
                                                     std::span<const Size> sizes);

}  // namespace platform::rect_pack
