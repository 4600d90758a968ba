#pragma once
// The daggers a unit can still throw.

#include <cstdint>

namespace combat::components::daggers {

struct DaggersInventory {
    static constexpr std::uint32_t kSpawnCount = 10;

    std::uint32_t count = kSpawnCount;  // daggers left
    std::uint32_t max_count = kSpawnCount;

    friend bool operator==(DaggersInventory, DaggersInventory) = default;
};

}  // namespace combat::components::daggers
