#include "combat/schedule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/step_world.hpp"

namespace {

TEST(Schedule, SeventeenStagesInOrder) {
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
        SCOPED_TRACE("stage " + std::to_string(i));
        EXPECT_EQ(stages[i], expected[i]);
    }
}

// Every resource the systems declare is present: a dispatch on the bare world runs through.
TEST(Schedule, RunsOnAWorldWithEveryResource) {
    combat::testing::StepWorld w;
    w.steps(3);
}

}  // namespace
