// Decoding a large animation file (about 200 KB of frames and sprite parts).
#include <benchmark/benchmark.h>

#include <string>

#include "files/animation.hpp"

namespace {

// Appends whole animations until the text reaches `target_bytes`. The size is checked only between
// animations, so the result overshoots by up to one animation. Each animation has 12 frames of 4
// images, and image numbers are a * 48 + f * 4 + i, all distinct: a = 1, f = 2, i = 3 gives 59.
// Both line and block comments appear in the text.
std::string animation_file(std::size_t target_bytes) {
    // Frames pick a type by (a + f + i) % 5, so every one of the five kinds is parsed.
    static const char* const kTypes[] = {"NonSolid", "Collidee", "Collider", "Blood", "BloodStain"};
    std::string text = "// unit animations\n{\n";
    for (int a = 0; text.size() < target_bytes; ++a) {
        text += "    \"animation_" + std::to_string(a) + "\": Animation(\n        frames: [\n";
        for (int f = 0; f < 12; ++f) {
            text += "            Frame(images: [\n";
            for (int i = 0; i < 4; ++i) {
                text += "                Image(sheet: \"troggsp2.cel\", image: " +
                        std::to_string(a * 48 + f * 4 + i) + ", x: " + std::to_string(i * 7 - 12) +
                        ", y: " + std::to_string(f - 30) +
                        ", image_type: " + kTypes[(a + f + i) % 5] + "),\n";
            }
            text += "            ]),\n";
        }
        text +=
            "        ],\n        order: Some([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]), /* play "
            "order */\n    ),\n";
    }
    return text + "}\n";
}

// The text is built once, outside the timed loop. A failed parse marks the run as skipped with the
// parser's message.
void BM_DecodeAnimationFile(benchmark::State& state) {
    const std::string text = animation_file(200 * 1024);
    for (auto _ : state) {
        auto animations = files::AnimationMap::parse_str(text);
        if (!animations) state.SkipWithError(animations.error().message().c_str());
        benchmark::DoNotOptimize(animations);
    }
    // Bytes processed are counted in input text, so throughput reads as bytes of text decoded per
    // second.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["file_bytes"] = double(text.size());
}
BENCHMARK(BM_DecodeAnimationFile)->Unit(benchmark::kMicrosecond);

}  // namespace
