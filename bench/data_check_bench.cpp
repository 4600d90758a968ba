// The fight's data check at set-up against the parse of the animation file it checks, in the
// same run: the sample folder's fight with a knight.ron of about 4 MB (inside the 4 MiB that
// the reader takes) whose "idle" has 120,001 frames and a play order of 1,000,000 entries, all
// of them valid. The check (check_fight_data, the knights' and the thrown dagger's palettes, as
// the encounter's set-up makes it) must cost less than the parse of that file:
//
//   data_check_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "combat/data_check.hpp"
#include "combat/knight_palettes.hpp"
#include "files/animation.hpp"
#include "sample_fight/sample_fight.hpp"

namespace {

constexpr std::size_t kIdleFrames = 120'001;
constexpr std::size_t kOrderEntries = 1'000'000;

// The sample knight.ron with its "idle" replaced: the first frame as the sample draws it, then
// empty frames, and a play order over the first ten frames.
std::string big_knight_ron(const std::string& sample) {
    const std::string idle = "    \"idle\": Animation(";
    const std::size_t start = sample.find(idle);
    const std::size_t end = start == std::string::npos ? start : sample.find("\n    \"", start + 1);
    if (end == std::string::npos) return {};
    std::string text = sample.substr(0, start) + idle + "\n        frames: [\n";
    text +=
        "            Frame(images: [Image(sheet: \"knight.cel\", image: 0, x: -18, y: -3, "
        "image_type: Collidee), Image(sheet: \"sword.cel\", image: 0, x: 4, y: 2, image_type: "
        "NonSolid)]),\n";
    for (std::size_t f = 1; f < kIdleFrames; ++f)
        text += f % 100 == 0 ? "Frame(images:[]),\n" : "Frame(images:[]),";
    text += "\n        ],\n        order: Some([\n";
    for (std::size_t k = 0; k < kOrderEntries; ++k) {
        text += static_cast<char>('0' + k % 10);
        text += k % 1000 == 999 ? ",\n" : ",";
    }
    text += "\n        ]),\n    ),";
    return text + sample.substr(end);
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Shape {
    std::string text;  // the big knight.ron
    sample_fight::FightData data;
    files::EntityFileMap files{{"knight", "/knight.ron"}, {"dagger", "/dagger.ron"}};
    std::vector<combat::data_check::KnightColours> knights;
};

const Shape& shape() {
    static const Shape s = [] {
        Shape out;
        const auto folder = sample_fight::sample_folder(HM_BINARY_DIR);
        out.data = sample_fight::load(folder);
        out.text = big_knight_ron(file_text(folder / "knight.ron"));
        // Four knights of the sample's 16-colour base palette, each with a list of three.
        for (std::string_view name : combat::knight_palettes::kPlayers)
            out.knights.push_back({std::string(name), 3, "knight", 16});
        return out;
    }();
    return s;
}

void BM_ParseKnightRon(benchmark::State& state) {
    const Shape& s = shape();
    if (s.text.empty()) {
        state.SkipWithError("the sample knight.ron has no \"idle\"");
        return;
    }
    for (auto _ : state) {
        auto animations = files::AnimationMap::parse_str(s.text);
        if (!animations) {
            state.SkipWithError(animations.error().message().c_str());
            break;
        }
        benchmark::DoNotOptimize(animations);
    }
    state.counters["file_bytes"] = static_cast<double>(s.text.size());
}
BENCHMARK(BM_ParseKnightRon)->Unit(benchmark::kMillisecond);

void BM_CheckFightData(benchmark::State& state) {
    namespace check = combat::data_check;
    const Shape& s = shape();
    auto knight = files::AnimationMap::parse_str(s.text);
    if (!knight) {
        state.SkipWithError(knight.error().message().c_str());
        return;
    }
    const auto& idle = knight->at("idle");
    if (idle.frames.size() != kIdleFrames || !idle.order || idle.order->size() != kOrderEntries) {
        state.SkipWithError("the big knight.ron is not of the shape measured");
        return;
    }
    animation::SpriteData sprites = s.data.sprites;
    sprites["knight"] = std::move(*knight);
    // The sample background's 16 colours.
    constexpr std::size_t kBackgroundColours = 16;
    for (auto _ : state) {
        check::Problems problems = check::check_fight_data(sprites, s.files, s.data.movement,
                                                           s.data.damage, s.data.textures);
        const check::Problems colours =
            check::check_knight_palettes("/palettes.yaml", s.knights, sprites, s.data.textures);
        problems.insert(problems.end(), colours.begin(), colours.end());
        const check::Problems dagger = check::check_missile_palette(
            sprites, s.files, "wab1", kBackgroundColours, s.data.textures);
        problems.insert(problems.end(), dagger.begin(), dagger.end());
        if (!problems.empty()) {
            state.SkipWithError(check::report(problems).c_str());
            break;
        }
        benchmark::DoNotOptimize(problems);
    }
}
BENCHMARK(BM_CheckFightData)->Unit(benchmark::kMillisecond);

}  // namespace
