// A whole fight on the sample data: two knights steered by scripted players, from their
// spawners to the end of combat, step by step as the encounter steps it. The fight has no
// random rolls (no computer knight), so it ends the same way on every run, with one worker
// or eight.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "combat/components/health.hpp"
#include "combat/components/identity.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "combat/data_check.hpp"
#include "combat/schedule.hpp"
#include "combat/systems/health.hpp"
#include "platform/ecs/join.hpp"
#include "sample_data/sample_folder.hpp"
#include "sample_fight/sample_fight.hpp"

namespace {

namespace cc = combat::components;
using cc::movement::Controller;
using cc::movement::Position;
using platform::ecs::Entity;

int sign(int v) { return (v > 0) - (v < 0); }

// A player who walks to the other knight's height, then towards it until the bodies stop
// each other, then attacks for a while (the second player alternating thrusts and swings)
// and walks in again.
struct ScriptedPlayer {
    int index;
    Position last{};
    int attacking = 0;  // steps of attack left
    int attacks = 0;

    Controller steer(const Position& me, const Position& other, const Controller& c) {
        Controller out = c;
        out.fire = false;
        out.x = out.y = 0;
        const int dx = other.x - me.x, dy = other.y - me.y;
        if (attacking > 0) {
            --attacking;
            out.fire = true;
            out.x = sign(dx);
            if (index == 1 && attacks % 2 == 0) out.y = 1;  // thrust
        } else if (std::abs(dy) > 3) {
            out.y = sign(dy);
        } else if (me.x == last.x && c.x != 0) {
            attacking = 6;  // blocked: in reach
            ++attacks;
        } else {
            out.x = sign(dx);
        }
        last = me;
        return out;
    }
};

struct Outcome {
    std::vector<std::string> trace;  // one line per step
    bool done = false;
    int steps = 0;
};

Outcome fight(const sample_fight::FightData& data, unsigned workers) {
    platform::ecs::World world;
    combat::prepare_world(world, sample_fight::resources(data));
    // Players 1 and 2 as the encounter places them, one lane apart.
    const auto steered_by = [](std::uint8_t player) {
        const auto ids = combat::components::movement::player_controls(player);
        return Controller{0, 0, false, ids.x_axis, ids.y_axis, ids.button};
    };
    sample_fight::place_knight(world, data, 250, 103, -1, steered_by(0));
    sample_fight::place_knight(world, data, 30, 78, 1, steered_by(1));
    auto dispatcher = combat::build_dispatcher(workers);
    std::map<std::uint32_t, ScriptedPlayer> players;

    Outcome out;
    for (; out.steps < 3000 && !out.done; ++out.steps) {
        world.maintain();
        auto& positions = world.storage<Position>();
        auto& controllers = world.storage<Controller>();
        std::vector<std::pair<Entity, Position>> knights;
        for (auto [e, c, p] : platform::ecs::join(world.entities(), controllers, positions))
            knights.emplace_back(e, p);
        if (knights.size() == 2) {
            for (int k = 0; k < 2; ++k) {
                Controller& c = *controllers.get(knights[k].first);
                auto& player = players.try_emplace(knights[k].first.index, k).first->second;
                c = player.steer(knights[k].second, knights[1 - k].second, c);
            }
        } else {
            for (auto [e, c] : platform::ecs::join(world.entities(), controllers)) c = {};
        }
        dispatcher.dispatch(world);

        std::string line;
        for (auto [e, p, s] :
             platform::ecs::join(world.entities(), positions, world.storage<cc::state::State>())) {
            const auto* h = world.storage<cc::health::Health>().get(e);
            line += e.debug_form() + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                    s.action.debug_form() + " " + std::to_string(h ? h->points : 0) + "; ";
        }
        for (auto [e, p, u] : platform::ecs::join(world.entities(), positions,
                                                  world.storage<cc::identity::UnitType>()))
            if (u.name == "dagger") line += "dagger " + std::to_string(p.x) + "; ";
        out.trace.push_back(line);
        out.done = world.resource<combat::systems::health::CombatDone>().value;
    }
    return out;
}

class WholeFight : public sample_folder::SampleFolder {};

TEST_F(WholeFight, EndsTheSameWayOnEveryRunAndWorkerCount) {
    const sample_fight::FightData data = sample_fight::load(dir_->path());
    ASSERT_EQ(combat::data_check::report(combat::data_check::check_fight_data(
                  data.sprites, {}, data.movement, data.damage, data.textures)),
              "");

    testing::internal::CaptureStdout();
    const Outcome first = fight(data, 1);
    const Outcome again = fight(data, 1);
    const Outcome parallel = fight(data, 8);
    testing::internal::GetCapturedStdout();

    ASSERT_TRUE(first.done) << first.trace.back();
    EXPECT_GT(first.steps, 20);
    // Someone lost: only one knight with its health is left at the end.
    EXPECT_NE(first.trace.back().find("Generation"), std::string::npos);
    EXPECT_EQ(first.trace.back().find(";", first.trace.back().find(";") + 1), std::string::npos)
        << first.trace.back();
    EXPECT_EQ(again.trace, first.trace);
    EXPECT_EQ(parallel.trace, first.trace);
    std::string hits;
    for (const std::string& l : first.trace)
        if (l.find("Hit(Sliced)") != std::string::npos) hits = l;
    EXPECT_FALSE(hits.empty());
}

}  // namespace
