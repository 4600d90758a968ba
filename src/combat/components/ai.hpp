#pragma once
// The computer opponent's mind.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ecs/entity.hpp"

namespace combat::components::ai {

struct AiState {
    std::string name;                             // the kind of opponent: "black_knight"
    std::optional<platform::ecs::Entity> target;  // the unit it fights; none until chosen
    std::int32_t min_distance = 0;
    std::int32_t max_distance = 0;
    std::int32_t y_tolerance = 0;

    friend bool operator==(const AiState&, const AiState&) = default;
};

}  // namespace combat::components::ai
