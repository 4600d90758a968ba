/*
 * Checks the combat schedule: the order of stages and systems that build_dispatcher produces, what
 * one step does to a world with no entities, and how workers_from reads a worker count. Bad count
 * text must end the process with exit code 101 and a fixed message.
 */
#include "combat/schedule.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/step_world.hpp"

namespace {

// Puts a backslash before each regex special character so the bad text is matched literally inside
// the death test's pattern, e.g. "1.5" becomes "1\.5" and "+2" becomes "\+2".
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

TEST(Schedule, StagesAndTheirSystemsInOrder) {
    const std::vector<std::vector<std::string>> expected = {
        {"commander", "set_ai_target", "out_of_bounds"},
        {"player_direction"},
        {"black_knight_ai"},
        {"ai_direction"},
        {"action"},
        {"entity_death"},
        {"destroy_spawn_pool", "velocity"},
        {"check_end_of_combat", "spawn_control", "entity_collision"},
        {"restrict_movement_to_boundary"},
        {"confirm_velocity"},
        {"movement"},
        {"animation"},
        {"update_image"},
        {"update_bounding_boxes"},
        {"check_collisions"},
        {"resolve_collisions"},
        {"state_updater", "sort_render_by_y_position"},
    };
    const auto stages = combat::build_dispatcher(1).stage_names();
    ASSERT_EQ(stages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Comparing stage by stage means a failure names the index of the first stage that
        // differs.
        SCOPED_TRACE("stage " + std::to_string(i));
        EXPECT_EQ(stages[i], expected[i]);
    }
}

// No spawner: one step runs every system, changes nothing and ends the fight at once.
TEST(Schedule, AnEmptyWorldEndsTheFightInItsFirstStep) {
    combat::testing::StepWorld w;
    w.step();
    EXPECT_TRUE(w.resource<combat::systems::health::CombatDone>().value);
    // No entity was created and nothing is left queued for the next maintenance.
    EXPECT_EQ(w.world.entities().settled().count(), 0u);
    EXPECT_TRUE(w.world.lazy().empty());
    EXPECT_EQ(w.storage<combat::components::state::State>().size(), 0u);
    EXPECT_EQ(w.resource<combat::systems::boundary::Boundary>(),
              (combat::systems::boundary::Boundary{0, 70, 320, 150}));
}

TEST(Schedule, WorkersFromTheSetting) {
    EXPECT_EQ(combat::workers_from("1"), 1u);
    EXPECT_EQ(combat::workers_from("12"), 12u);
    // "256" is the highest count accepted and gives kMaxWorkers; "257" exits in the death test
    // below.
    EXPECT_EQ(combat::workers_from("256"), combat::kMaxWorkers);
    // With no setting only a lower bound of one worker is fixed.
    EXPECT_GE(combat::workers_from(std::nullopt), 1u);
}

TEST(ScheduleDeathTest, AWorkerCountMustBeAWholeNumberFromOne) {
    for (const char* bad : {"0", "", "-1", "4x", " 4", "+2", "1.5", "257", "1000000000",
                            "4294967296", "99999999999"}) {
        SCOPED_TRACE(bad);
        // The pattern is anchored at both ends, so the output must be exactly this one line with
        // its newline.
        EXPECT_EXIT(combat::workers_from(bad), testing::ExitedWithCode(101),
                    "^HARROWMEREFEN_WORKERS must be a whole number from 1 to 256, not \"" +
                        escaped(bad) + "\"\n$");
    }
}

}  // namespace
