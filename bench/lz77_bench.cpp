// LZ77 decode throughput, counted in bytes of output.
#include <benchmark/benchmark.h>

#include <random>

#include "dosfmt/lz77.hpp"
#include "lz77.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Noise: the compressor finds almost no matches, so nearly every item is a literal.
Bytes literal_heavy() {
    std::mt19937 rng(1);
    Bytes out(1 << 20);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Tiles and runs with a little noise, as in a picture's bit planes: mostly references of
// many distances, some of them overlapping their own output.
Bytes reference_heavy() {
    std::mt19937 rng(2);
    Bytes tile(97);
    for (auto& b : tile) b = static_cast<std::uint8_t>(rng());
    Bytes out;
    while (out.size() < (1 << 20)) {
        switch (rng() % 3) {
            case 0:
                out.insert(out.end(), tile.begin(), tile.end());
                break;
            case 1:
                out.insert(out.end(), 20 + rng() % 200, static_cast<std::uint8_t>(rng()));
                break;
            default:
                out.push_back(static_cast<std::uint8_t>(rng()));
                tile[rng() % tile.size()]++;
        }
    }
    return out;
}

void run(benchmark::State& state, const Bytes& input) {
    const Bytes stream = dosfmt::lz77::compress(input);
    for (auto _ : state) {
        auto out = lz77::decompress(static_cast<std::uint32_t>(stream.size()), stream);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["compressed_ratio"] = double(stream.size()) / double(input.size());
}

void BM_Lz77DecodeLiteralHeavy(benchmark::State& state) { run(state, literal_heavy()); }
void BM_Lz77DecodeReferenceHeavy(benchmark::State& state) { run(state, reference_heavy()); }

}  // namespace

BENCHMARK(BM_Lz77DecodeLiteralHeavy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lz77DecodeReferenceHeavy)->Unit(benchmark::kMicrosecond);
