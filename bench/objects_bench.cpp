// Reading a sprite file of 100 images and packing them into their atlas.
#include <benchmark/benchmark.h>

#include <random>

#include "dosfmt/cel.hpp"
#include "objects.hpp"

namespace {

// 100 images of sprite sizes (16 to 48 wide, 16 to 40 high), 16 colours, drawn as blobs
// with some noise; they fit a 512 x 512 atlas.
std::vector<std::uint8_t> sprite_file() {
    std::mt19937 rng(4);
    std::vector<dosfmt::CelPicture> pictures;
    for (int k = 0; k < 100; ++k) {
        const auto w = static_cast<std::uint16_t>(16 + rng() % 33);
        const auto h = static_cast<std::uint16_t>(16 + rng() % 25);
        dosfmt::CelPicture p{w, h, 0x0F, {}};
        const std::size_t padded = (w + 15u) & ~15u;
        p.pixels.resize(padded * h);
        for (std::size_t i = 0; i < p.pixels.size(); ++i) {
            const std::size_t x = i % padded, y = i / padded;
            const bool inside =
                x < w && (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < w * h / 4;
            p.pixels[i] = inside ? (rng() % 8 == 0 ? rng() % 16 : 1 + (y / 4) % 15) : 0;
        }
        pictures.push_back(std::move(p));
    }
    return dosfmt::write_cel(pictures);
}

void BM_CelReadAndPack100(benchmark::State& state) {
    const auto file = sprite_file();
    for (auto _ : state) {
        auto images = objects::read_cel_file(file);
        auto atlas = objects::build_texture_atlas(*images, 512);
        if (!atlas) state.SkipWithError("does not fit");
        benchmark::DoNotOptimize(atlas);
    }
    state.counters["file_bytes"] = double(file.size());
}

}  // namespace

BENCHMARK(BM_CelReadAndPack100)->Unit(benchmark::kMicrosecond);
