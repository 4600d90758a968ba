/*
 * Places rectangles by the skyline rule. Packer keeps the outline as a vector of segments ordered
 * left to right. Each pack tries the left end of every segment as a start, finds the height the
 * rectangle would rest at, and keeps the lowest bottom. It then writes the rectangle's top edge
 * into the outline, trimming and merging segments so they still cover the side exactly. pack_all
 * feeds one Packer a list in order and stops at the first refusal.
 */
#include "platform/rect_pack.hpp"

#include <algorithm>
#include <limits>

#include "platform/debug_form.hpp"

namespace platform::rect_pack {

std::string Rect::debug_form() const {
    return debug::Struct("Rect").field("x", x).field("y", y).field("w", w).field("h", h).str();
}

Packer::Packer(std::int32_t side) : side_(side) {
    if (side_ > 0) skyline_.push_back({0, 0, side_});
}

std::optional<Rect> Packer::pack(std::int32_t w, std::int32_t h) {
    if (w < 0 || h < 0) return std::nullopt;
    // 64-bit sums: sizes near the i32 limit must not wrap.
    const std::int64_t side = side_;
    const std::int64_t width = w;
    const std::int64_t height = h;

    constexpr auto none = std::numeric_limits<std::size_t>::max();
    std::size_t best = none;
    std::int64_t best_bottom = std::numeric_limits<std::int64_t>::max();
    std::int32_t best_segment_width = std::numeric_limits<std::int32_t>::max();
    std::int64_t best_y = 0;

    // The scan runs left to right, so the strict comparisons below keep the leftmost of equal
    // candidates.
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const std::int64_t x = skyline_[i].x;
        if (x + width > side) break;  // every later segment starts further right
        // The rectangle rests on the highest segment under its span [x, x + w).
        std::int64_t y = 0;
        std::int64_t left = width;
        // This walks right from segment i, keeping the highest y, until the segments crossed cover
        // the width. It ends inside the vector because x + w ≤ side and the segments cover the
        // side. Example: {0,0,4},{4,3,4} with w 6 from i 0 gives y 3. A width of 0 stops at
        // segment i itself.
        for (std::size_t j = i;; ++j) {
            y = std::max<std::int64_t>(y, skyline_[j].y);
            if (skyline_[j].w >= left) break;
            left -= skyline_[j].w;
        }
        const std::int64_t bottom = y + height;
        if (bottom > side) continue;
        // On an equal bottom the narrower starting segment wins. Example: bottoms 10 on widths 8
        // and 5 pick the width-5 segment.
        if (bottom < best_bottom || (bottom == best_bottom && skyline_[i].w < best_segment_width)) {
            best = i;
            best_bottom = bottom;
            best_segment_width = skyline_[i].w;
            best_y = y;
        }
    }
    if (best == none) return std::nullopt;

    const Rect placed{skyline_[best].x, static_cast<std::int32_t>(best_y), w, h};
    // An empty rectangle gets its place but leaves the skyline untouched, which keeps every
    // segment's width above 0.
    if (w == 0 || h == 0) return placed;

    // The rectangle's top edge becomes a new segment; what it covers of the segments from
    // `best` on is cut away.
    const std::int64_t right = std::int64_t{placed.x} + width;
    // The insert shifts the old segment at best to best + 1, where the trimming loop begins.
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(best),
                    Segment{placed.x, static_cast<std::int32_t>(best_bottom), w});
    std::size_t k = best + 1;
    // Example: a new segment over [0,6) erases {0,0,4}, since it ends at 4 ≤ 6. It then cuts
    // {4,3,4}, which ends at 8, by 2 to {6,3,2}.
    while (k < skyline_.size() && skyline_[k].x < right) {
        const std::int64_t end = std::int64_t{skyline_[k].x} + skyline_[k].w;
        if (end <= right) {
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            const auto cut = static_cast<std::int32_t>(right - skyline_[k].x);
            skyline_[k].x += cut;
            skyline_[k].w -= cut;
            break;
        }
    }
    // Neighbours of the same height are one segment.
    if (best + 1 < skyline_.size() && skyline_[best + 1].y == skyline_[best].y) {
        skyline_[best].w += skyline_[best + 1].w;
        skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(best + 1));
    }
    if (best > 0 && skyline_[best - 1].y == skyline_[best].y) {
        skyline_[best - 1].w += skyline_[best].w;
        skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return placed;
}

tl::expected<std::vector<Rect>, DoesNotFit> pack_all(std::int32_t side,
                                                     std::span<const Size> sizes) {
    Packer packer(side);
    std::vector<Rect> out;
    out.reserve(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto r = packer.pack(sizes[i].w, sizes[i].h);
        // The index is that of the first refused size, and the rectangles already placed are
        // dropped with out.
        if (!r) return tl::unexpected(DoesNotFit{i});
        out.push_back(*r);
    }
    return out;
}

}  // namespace platform::rect_pack
