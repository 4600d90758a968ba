// Reading a 16-colour PIV picture: LZ77 decode of its body and the planes to indices.
#include <benchmark/benchmark.h>

#include <random>

#include "dosfmt/piv.hpp"
#include "piv.hpp"

namespace {

std::vector<std::uint8_t> picture() {
    // Horizontal bands of colour with scattered noise, like a drawn background.
    std::mt19937 rng(3);
    std::vector<std::size_t> pixels(piv::kPixels);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = (rng() % 16 == 0) ? rng() % 16 : (i / 320 / 13 + (i % 320) / 40) % 16;
    }
    std::vector<std::uint16_t> palette(16);
    for (std::size_t k = 0; k < 16; ++k) palette[k] = static_cast<std::uint16_t>(k * 0x111);
    return dosfmt::write_piv(palette, dosfmt::piv_body(pixels, 4));
}

void BM_PivRead16Colours(benchmark::State& state) {
    const auto file = picture();
    for (auto _ : state) {
        auto piv = piv::Piv::read(file);
        benchmark::DoNotOptimize(piv);
    }
    state.counters["file_bytes"] = double(file.size());
}

}  // namespace

BENCHMARK(BM_PivRead16Colours)->Unit(benchmark::kMicrosecond);
