#include "platform/rect_pack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

using platform::rect_pack::DoesNotFit;
using platform::rect_pack::pack_all;
using platform::rect_pack::Packer;
using platform::rect_pack::Rect;
using platform::rect_pack::Size;

namespace platform::rect_pack {
void PrintTo(const Rect& r, std::ostream* os) { *os << r.debug_form(); }
}  // namespace platform::rect_pack

namespace {

std::vector<Rect> pack_in_order(int side, const std::vector<Size>& sizes) {
    auto r = pack_all(side, sizes);
    EXPECT_TRUE(r) << "rectangle " << r.error().index << " did not fit";
    return r ? *r : std::vector<Rect>{};
}

// The same rule over one height per column: a segment is a maximal run of columns of
// equal height. Slow and plain, so that it can judge the packer's segment bookkeeping.
class ColumnModel {
public:
    explicit ColumnModel(int side)
        : side_(side), cols_(static_cast<std::size_t>(std::max(side, 0))) {}

    std::optional<Rect> pack(int w, int h) {
        if (w < 0 || h < 0 || side_ <= 0) return std::nullopt;
        std::optional<Rect> best;
        int best_run = 0;
        for (int x = 0; x + w <= side_ && x < side_; ++x) {
            if (x > 0 && cols_[at(x)] == cols_[at(x - 1)]) continue;  // not a segment start
            int run = 0;
            while (x + run < side_ && cols_[at(x + run)] == cols_[at(x)]) ++run;
            int y = 0;
            for (int c = x; c < x + w; ++c) y = std::max(y, cols_[at(c)]);
            if (w == 0) y = cols_[at(x)];
            if (y + h > side_) continue;
            if (!best || y + h < best->y + best->h ||
                (y + h == best->y + best->h && run < best_run)) {
                best = Rect{x, y, w, h};
                best_run = run;
            }
        }
        if (best && w > 0 && h > 0) {
            for (int c = best->x; c < best->x + w; ++c) cols_[at(c)] = best->y + h;
        }
        return best;
    }

private:
    static std::size_t at(int c) { return static_cast<std::size_t>(c); }
    int side_;
    std::vector<int> cols_;
};

}  // namespace

TEST(RectPack, HandWorkedLayouts) {
    struct Case {
        const char* what;
        int side;
        std::vector<Size> sizes;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"four squares fill the side",
         32,
         {{16, 16}, {16, 16}, {16, 16}, {16, 16}},
         {{0, 0, 16, 16}, {16, 0, 16, 16}, {0, 16, 16, 16}, {16, 16, 16, 16}}},
        // The last one could rest at (0, 8) or (32, 8), both with bottom 12; the segment at
        // x 32 is 16 wide, the one at x 0 is 32 wide (two rectangles of height 8 side by
        // side make one segment), so the narrower one wins over the leftmost.
        {"narrower segment before leftmost",
         64,
         {{16, 8}, {16, 8}, {16, 4}, {16, 8}, {24, 4}},
         {{0, 0, 16, 8}, {16, 0, 16, 8}, {32, 0, 16, 4}, {48, 0, 16, 8}, {32, 8, 24, 4}}},
        // Three places with bottom 12: x 0 and 16 start on 16-wide segments, x 32 on a
        // 32-wide one; of the two narrow ones the leftmost wins.
        {"leftmost among equals",
         64,
         {{16, 8}, {16, 4}, {16, 8}, {16, 8}, {32, 4}},
         {{0, 0, 16, 8}, {16, 0, 16, 4}, {32, 0, 16, 8}, {48, 0, 16, 8}, {0, 8, 32, 4}}},
        // A tall one first: the second goes beside it, not below, since its bottom is lower.
        {"lowest bottom first, in the order given",
         32,
         {{16, 30}, {16, 4}, {16, 20}, {8, 2}},
         {{0, 0, 16, 30}, {16, 0, 16, 4}, {16, 4, 16, 20}, {16, 24, 8, 2}}},
        {"spans resting on the highest segment below",
         48,
         {{16, 10}, {16, 2}, {32, 5}},
         {{0, 0, 16, 10}, {16, 0, 16, 2}, {16, 2, 32, 5}}},
        {"exactly the side", 20, {{20, 20}}, {{0, 0, 20, 20}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pack_in_order(c.side, c.sizes), c.expected) << c.what;
    }
}

TEST(RectPack, ReportsWhatDoesNotFitAndStaysUsable) {
    EXPECT_EQ(pack_all(32, std::vector<Size>{{16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}}),
              tl::unexpected(DoesNotFit{4}));
    EXPECT_EQ(pack_all(0, std::vector<Size>{{16, 16}}), tl::unexpected(DoesNotFit{0}));
    EXPECT_EQ(pack_all(-8, std::vector<Size>{{1, 1}}), tl::unexpected(DoesNotFit{0}));
    EXPECT_EQ(pack_all(16, std::vector<Size>{{17, 1}}), tl::unexpected(DoesNotFit{0}));
    EXPECT_EQ(pack_all(16, std::vector<Size>{{1, 17}}), tl::unexpected(DoesNotFit{0}));
    EXPECT_EQ(pack_all(16, std::vector<Size>{{-1, 4}}), tl::unexpected(DoesNotFit{0}));
    EXPECT_EQ(pack_all(16, std::vector<Size>{}), std::vector<Rect>{});

    Packer p(32);
    ASSERT_EQ(p.pack(32, 24), (Rect{0, 0, 32, 24}));
    const auto before = p.skyline();
    EXPECT_EQ(p.pack(8, 9), std::nullopt);
    EXPECT_EQ(p.skyline(), before);
    EXPECT_EQ(p.pack(8, 8), (Rect{0, 24, 8, 8}));
    // Huge sizes must not wrap round into a fit.
    EXPECT_EQ(p.pack(2147483647, 1), std::nullopt);
    EXPECT_EQ(Packer(2147483647).pack(2147483647, 2147483647),
              (Rect{0, 0, 2147483647, 2147483647}));
}

TEST(RectPack, EmptyRectanglesTakeNoRoom) {
    Packer p(16);
    EXPECT_EQ(p.pack(0, 5), (Rect{0, 0, 0, 5}));
    EXPECT_EQ(p.pack(7, 0), (Rect{0, 0, 7, 0}));
    EXPECT_EQ(p.skyline(), (std::vector<Packer::Segment>{{0, 0, 16}}));
    EXPECT_EQ(p.pack(16, 16), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(p.pack(0, 0), (Rect{0, 16, 0, 0}));
    EXPECT_EQ(p.pack(0, 1), std::nullopt);
}

// Random runs against the column model; placed rectangles stay inside and never overlap,
// and the outline stays a proper skyline.
TEST(RectPack, RandomRunsFollowTheRuleAndNeverOverlap) {
    std::mt19937 rng(12345);
    for (int run = 0; run < 400; ++run) {
        const int side = std::uniform_int_distribution<int>(1, 96)(rng);
        const int max_size = std::uniform_int_distribution<int>(1, side)(rng);
        std::uniform_int_distribution<int> size(0, max_size);
        Packer packer(side);
        ColumnModel model(side);
        std::vector<std::vector<bool>> used(static_cast<std::size_t>(side),
                                            std::vector<bool>(static_cast<std::size_t>(side)));
        for (int n = 0; n < 60; ++n) {
            const int w = size(rng), h = size(rng);
            const auto got = packer.pack(w, h);
            ASSERT_EQ(got, model.pack(w, h))
                << "run " << run << " rect " << n << " " << w << "x" << h;
            if (got) {
                ASSERT_TRUE(got->x >= 0 && got->y >= 0 && got->x + w <= side && got->y + h <= side);
                for (int y = got->y; y < got->y + h; ++y) {
                    for (int x = got->x; x < got->x + w; ++x) {
                        auto&& row = used[static_cast<std::size_t>(y)];
                        const auto col = static_cast<std::size_t>(x);
                        ASSERT_FALSE(row[col])
                            << "overlap at " << x << "," << y << " in run " << run;
                        row[col] = true;
                    }
                }
            }
            const auto& sky = packer.skyline();
            int x = 0;
            for (std::size_t i = 0; i < sky.size(); ++i) {
                ASSERT_EQ(sky[i].x, x);
                ASSERT_GT(sky[i].w, 0);
                if (i > 0) {
                    ASSERT_NE(sky[i].y, sky[i - 1].y);
                }
                x += sky[i].w;
            }
            ASSERT_EQ(x, side);
        }
    }
}
