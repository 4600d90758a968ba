// A fight on fuzzed data: animations, walking step tables, collision points and damage tables
// built from the input; data that the load-time check accepts is fought over a few hundred
// logic steps by two to four knights whose controls come from the rest of the input. Data the
// check accepts must never reach a fatal stop of the rules, crash or misbehave.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "combat/components/movement.hpp"
#include "combat/data_check.hpp"
#include "combat/schedule.hpp"
#include "dosfmt/cel.hpp"
#include "dosfmt/collide.hpp"
#include "files/collide.hpp"
#include "objects.hpp"
#include "platform/ecs/join.hpp"
#include "sample_fight/sample_fight.hpp"

namespace {

// Sprites may name "none.cel", which textures() never provides, so references to a missing sheet
// reach the load-time check.
const char* const kSheets[] = {"unit.cel", "blade.cel", "dagger.cel", "none.cel"};

// Fixed sheets: bodies with transparent and solid pixels, blades, a dagger.
const scenes::encounter::EncounterTextures& textures() {
    // The static is built once per process and shared by every input. A pixel is 0 where (c * 3 +
    // r) % 5 == 0 and 1..15 elsewhere: c = 1, r = 0 gives 2. Widths pad up to 16, so 10 becomes 16
    // and 24 becomes 32, and each sheet goes through the real writer, reader and a 128-side
    // packer.
    static const scenes::encounter::EncounterTextures t = [] {
        const auto sheet = [](std::vector<std::pair<int, int>> sizes) {
            std::vector<dosfmt::CelPicture> pictures;
            for (auto [w, h] : sizes) {
                dosfmt::CelPicture p{
                    static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0x0F, {}};
                const int padded = (w + 15) / 16 * 16;
                for (int r = 0; r < h; ++r)
                    for (int c = 0; c < padded; ++c)
                        p.pixels.push_back(
                            static_cast<std::size_t>((c * 3 + r) % 5 == 0 ? 0 : 1 + (c + r) % 15));
                pictures.push_back(std::move(p));
            }
            return *objects::build_texture_atlas(
                *objects::read_cel_file(dosfmt::write_cel(pictures)), 128);
        };
        scenes::encounter::EncounterTextures out;
        out["unit.cel"] = sheet({{16, 32}, {24, 30}, {10, 12}});
        out["blade.cel"] = sheet({{16, 4}, {20, 6}});
        out["dagger.cel"] = sheet({{16, 2}});
        return out;
    }();
    return t;
}

// One time in 32 an offset is any int32, to reach overflow edges. Otherwise it is -40..40.
std::int32_t offset(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange(0, 31) == 31) return in.ConsumeIntegral<std::int32_t>();
    return in.ConsumeIntegralInRange(-40, 40);
}

// Mostly at least `needed` frames long, now and then shorter, so that most fights pass the
// check and the check's edges are fuzzed too.
files::Animation fuzzed_animation(FuzzedDataProvider& in, std::size_t needed,
                                  std::size_t max_frames) {
    files::Animation a;
    // One animation in 32 may have anywhere from 0 frames, and so fall short of `needed`. The
    // upper bound uses std::max, so the range stays valid when `needed` exceeds `max_frames`.
    const bool short_one = in.ConsumeIntegralInRange(0, 31) == 31;
    const std::size_t frames = in.ConsumeIntegralInRange<std::size_t>(short_one ? 0 : needed,
                                                                      std::max(needed, max_frames));
    for (std::size_t f = 0; f < frames; ++f) {
        files::Frame frame;
        const int parts = in.ConsumeIntegralInRange(0, 3);
        for (int p = 0; p < parts; ++p) {
            files::SpriteImage img;
            img.sheet = kSheets[in.ConsumeIntegralInRange(0, 3)];
            // Image numbers run 0..3, but the sheets hold 3, 2 and 1 images, so out-of-range
            // indices reach the check.
            img.image = in.ConsumeIntegralInRange<std::uint64_t>(0, 3);
            img.x = offset(in);
            img.y = offset(in);
            img.image_type = static_cast<files::ImageType::Value>(in.ConsumeIntegralInRange(0, 4));
            frame.images.push_back(std::move(img));
        }
        a.frames.push_back(std::move(frame));
    }
    if (in.ConsumeBool()) {
        // A play order is up to two entries longer than `max_frames`, and its entries span
        // -1..frames, so negative and past-the-end indices are included.
        std::vector<std::int32_t> order(in.ConsumeIntegralInRange<std::size_t>(0, max_frames + 2));
        for (auto& o : order)
            o = in.ConsumeIntegralInRange<std::int32_t>(-1, static_cast<std::int32_t>(frames));
        a.order = std::move(order);
    }
    return a;
}

files::StepDistance steps(FuzzedDataProvider& in) {
    files::StepDistance s;
    // One table in 16 may have n = 0. Otherwise n is 1..6.
    const std::size_t n =
        in.ConsumeIntegralInRange<std::size_t>(in.ConsumeIntegralInRange(0, 15) == 15 ? 0 : 1, 6);
    const auto rows = [&](std::size_t extra) {
        // One time in 32 an axis has 2 rows instead of 3. x_axis rows are exactly n long, while
        // y_axis rows may be up to 2 longer, so lengths can disagree across axes.
        std::vector<std::vector<files::Vector>> out(in.ConsumeIntegralInRange(0, 31) == 31 ? 2 : 3);
        for (auto& row : out) {
            row.resize(n + in.ConsumeIntegralInRange<std::size_t>(0, extra));
            for (auto& v : row) v = {offset(in) / 4, offset(in) / 4};
        }
        return out;
    };
    s.x_axis = rows(0);
    s.y_axis = rows(2);
    return s;
}

// Each of the three real sheets is left out 1 time in 8. A kept sheet has 1..4 entries, each empty
// 1 time in 4, and points fall in 0..30, or 0..999 one time in 16. The blocks pass through the
// binary writer and the real parser, whose result is dereferenced. If every sheet is left out, the
// boxes are empty.
files::collide::CollisionBoxes collision_points(FuzzedDataProvider& in) {
    std::vector<dosfmt::CollideBlock> blocks;
    for (const char* sheet : {"unit.cel", "blade.cel", "dagger.cel"}) {
        if (in.ConsumeIntegralInRange(0, 7) == 7) continue;
        dosfmt::CollideBlock b{sheet, {}};
        const int entries = in.ConsumeIntegralInRange(1, 4);
        for (int e = 0; e < entries; ++e) {
            if (in.ConsumeIntegralInRange(0, 3) == 3) {
                b.entries.emplace_back(std::nullopt);
                continue;
            }
            std::vector<std::pair<unsigned, unsigned>> points(in.ConsumeIntegralInRange(1, 4));
            for (auto& [x, y] : points) {
                const bool far = in.ConsumeIntegralInRange(0, 15) == 0;
                x = in.ConsumeIntegralInRange(0u, far ? 999u : 30u);
                y = in.ConsumeIntegralInRange(0u, far ? 999u : 30u);
            }
            b.entries.emplace_back(std::move(points));
        }
        blocks.push_back(std::move(b));
    }
    if (blocks.empty()) return {};
    return *files::collide::parse_collide_hit(dosfmt::write_collide_hit(blocks));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Values come off the input in program order, so the sequence of steps, animations, dagger,
    // damage, boxes, knights and controls decides what each input byte means.
    FuzzedDataProvider in(bytes, size);
    sample_fight::FightData d;
    d.textures = textures();
    d.movement["knight"] = steps(in);
    for (const std::string& name : combat::data_check::action_animations()) {
        if (in.ConsumeIntegralInRange(0, 63) == 63) continue;  // now and then one is missing
        // The walk length given to frames_needed is the length of the first x_axis row, or 1 when
        // there are no rows.
        const std::size_t walk =
            d.movement["knight"].x_axis.empty() ? 1 : d.movement["knight"].x_axis[0].size();
        d.sprites["knight"][name] =
            fuzzed_animation(in, combat::data_check::frames_needed(name, walk), 8);
    }
    // The dagger's flight has 1..2 frames, with an order of up to 4 entries.
    d.sprites["dagger"]["fly"] = fuzzed_animation(in, 1, 2);
    // One attack in 32 has no damage entry. Otherwise one in 16 gets any uint32, and the rest get
    // 0..6.
    for (const std::string& attack : combat::data_check::attack_animations())
        if (in.ConsumeIntegralInRange(0, 31) != 31)
            d.damage["knight"][attack] = in.ConsumeIntegralInRange(0, 15) == 0
                                             ? in.ConsumeIntegral<std::uint32_t>()
                                             : in.ConsumeIntegralInRange<std::uint32_t>(0, 6);
    d.collision_boxes = collision_points(in);
    // Without a knight's animations there is no knight to place: the set-up itself stops.
    if (!d.sprites.contains("knight")) return -1;
    // Returning -1 tells libFuzzer not to keep this input in its corpus, since data refused at
    // load time never reaches a fight.
    if (!combat::data_check::check_fight_data(d.sprites, {}, d.movement, d.damage, d.textures)
             .empty())
        return -1;  // refused at load time: not a fight
    // The counter is static and counts every accepted fight across inputs in this process.
    static long fights = 0;
    if (++fights % 1000 == 0 && std::getenv("FIGHT_FUZZ_VERBOSE") != nullptr)
        std::fprintf(stderr, "fights fought: %ld\n", fights);

    platform::ecs::World world;
    combat::prepare_world(world, sample_fight::resources(d));
    // Knights start at x = -20..340 and y = 60..160. Those left of x = 160 face 1, the rest -1.
    const int knights = in.ConsumeIntegralInRange(2, 4);
    for (int k = 0; k < knights; ++k) {
        const int x = in.ConsumeIntegralInRange(-20, 340);
        const int y = in.ConsumeIntegralInRange(60, 160);
        sample_fight::place_knight(world, d, x, y, x < 160 ? 1 : -1,
                                   combat::components::movement::Controller{});
    }
    auto dispatcher = combat::build_dispatcher(1);
    // Each step runs maintain, then sets every controller, then dispatches. A control byte b gives
    // x = b % 3 - 1, y = b / 3 % 3 - 1 and fire = b / 9 % 2: b = 23 gives x = 1, y = 0, fire
    // false. Once the input runs out, FuzzedDataProvider yields 0, so every knight holds x = -1, y
    // = -1 with no fire.
    const int steps = in.ConsumeIntegralInRange(50, 400);
    for (int s = 0; s < steps; ++s) {
        world.maintain();
        for (auto [c] :
             platform::ecs::join(world.storage<combat::components::movement::Controller>())) {
            const std::uint8_t b = in.ConsumeIntegral<std::uint8_t>();
            c.x = b % 3 - 1;
            c.y = b / 3 % 3 - 1;
            c.fire = b / 9 % 2 == 1;
        }
        dispatcher.dispatch(world);
    }
    return 0;
}
