#pragma once
// Spawners: entities that create units from a template.

#include <optional>
#include <string>

#include "combat/components/ai.hpp"
#include "combat/components/draw.hpp"
#include "combat/components/movement.hpp"
#include "combat/components/state.hpp"

namespace combat::components::spawn {

// The component values that every unit of a pool receives.
struct UnitTemplate {
    std::string unit_type;  // the unit kind, given to the unit as its UnitType
    state::State state;
    draw::Palette palette;
    draw::Draw draw;
    movement::WalkingState walking_state;
    std::optional<ai::AiState> ai;  // only used when there is no controller
    movement::Position position;
    std::optional<movement::Controller> controller;

    friend bool operator==(const UnitTemplate&, const UnitTemplate&) = default;
};

struct SpawnPool {
    UnitTemplate unit_template;

    friend bool operator==(const SpawnPool&, const SpawnPool&) = default;
};

}  // namespace combat::components::spawn
