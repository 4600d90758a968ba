#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/rect_pack.hpp"

using platform::rect_pack::pack_all;
using platform::rect_pack::Size;

namespace {

// Sprite-like sizes: widths padded to whole 16-pixel words, heights of a few rows to a
// knight's height, from a fixed generator so every run packs the same list.
std::vector<Size> sizes(int count, int max_words, int min_h, int max_h) {
    std::uint32_t state = 0x2545f491u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::vector<Size> out;
    for (int i = 0; i < count; ++i) {
        const int w = 16 * (1 + static_cast<int>(next() % static_cast<std::uint32_t>(max_words)));
        const int h =
            min_h + static_cast<int>(next() % static_cast<std::uint32_t>(max_h - min_h + 1));
        out.push_back({w, h});
    }
    return out;
}

void run(benchmark::State& state, int side, const std::vector<Size>& list) {
    if (!pack_all(side, list)) {
        state.SkipWithError("the list does not fit");
        return;
    }
    for (auto _ : state) {
        auto r = pack_all(side, list);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}

void BM_Pack100Sprites512(benchmark::State& state) { run(state, 512, sizes(100, 4, 8, 48)); }
void BM_Pack100Glyphs256(benchmark::State& state) { run(state, 256, sizes(100, 1, 6, 16)); }

}  // namespace

BENCHMARK(BM_Pack100Sprites512);
BENCHMARK(BM_Pack100Glyphs256);
