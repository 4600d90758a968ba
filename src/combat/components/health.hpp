#pragma once
// Hit points, and the marker of a spawner whose knight must be alive for the fight to go on.

#include <cstdint>

namespace combat::components::health {

struct Health {
    static constexpr std::int32_t kSpawnPoints = 20;

    std::int32_t points = kSpawnPoints;  // lowered by damage
    std::int32_t max_points = kSpawnPoints;

    friend bool operator==(Health, Health) = default;
};

struct MustLive {
    friend bool operator==(MustLive, MustLive) = default;
};

}  // namespace combat::components::health
