#pragma once
// The ai systems of the fight.

#include <tuple>

#include "combat/components/ai.hpp"
#include "combat/components/daggers.hpp"
#include "combat/components/intent.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"
#include "platform/ecs/system.hpp"

namespace combat::systems::ai {

// "set_ai_target": chooses the computer opponent's target.
struct SetAiTargetSystem {
    using Reads = std::tuple<::combat::components::movement::Controller>;
    using Writes = std::tuple<::combat::components::ai::AiState>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "black_knight_ai": chooses the black knight's intent.
struct BlackKnightAiSystem {
    using Reads =
        std::tuple<::combat::components::ai::AiState, ::combat::components::movement::Position,
                   ::combat::components::state::State,
                   ::combat::components::daggers::DaggersInventory>;
    using Writes = std::tuple<::combat::components::intent::Intent>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

// "ai_direction": turns the computer opponent towards its target while it walks.
struct AiDirectionSystem {
    using Reads =
        std::tuple<::combat::components::intent::Intent, ::combat::components::ai::AiState,
                   ::combat::components::movement::Position>;
    using Writes = std::tuple<::combat::components::state::State>;
    void run(platform::ecs::SystemData<Reads, Writes>& data);
};

}  // namespace combat::systems::ai
