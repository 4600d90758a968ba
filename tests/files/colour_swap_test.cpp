// The colour swaps of a picture: their error is a loader error, so they are built (and
// tested) with the loaders rather than with the PIV decoder.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/error.hpp"
#include "piv.hpp"

using piv::Piv;
using piv::Rgba;

namespace {

std::vector<std::uint16_t> grey_palette(std::size_t n) {
    std::vector<std::uint16_t> words(n);
    for (std::size_t k = 0; k < n; ++k) words[k] = static_cast<std::uint16_t>((k % 16) * 0x111);
    return words;
}

}  // namespace

TEST(Piv, SwapColours) {
    Piv p;
    p.raw_palette = grey_palette(16);
    p = Piv::refresh_palette(std::move(p));
    p.pixels.assign(64000, 0);
    const Piv original = p;

    auto same = Piv::swap_colours(p, {});
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(*same, original);

    auto swapped = Piv::swap_colours(p, {{15, 0xFF00}, {1, 0x0F00}});
    ASSERT_TRUE(swapped.has_value());
    EXPECT_EQ(swapped->raw_palette[15], 0xFF00);  // stored as given
    EXPECT_EQ(swapped->raw_palette[1], 0x0F00);
    EXPECT_EQ(swapped->palette, original.palette);  // until refreshed
    const Piv refreshed = Piv::refresh_palette(std::move(*swapped));
    EXPECT_EQ(refreshed.palette[1], (Rgba{240, 0, 0, 255}));
    EXPECT_EQ(refreshed.palette[15], (Rgba{240, 0, 0, 255}));
    EXPECT_EQ(refreshed.pixels, original.pixels);

    auto failed = Piv::swap_colours(p, {{16, 0x0F00}});
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(),
              "Tried swapping the 16th colour when the palette only has 16 colours");
    EXPECT_EQ(failed.error().debug_form(),
              "ColourSwapFailed(\"Tried swapping the 16th colour when the palette only has 16 "
              "colours\")");
}
