#pragma once
// The damage tables of a fight: unit kind -> animation name of the attack -> damage.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "files/damage.hpp"

namespace combat::damage {

struct DamageTables {
    using Map = std::unordered_map<std::string, std::unordered_map<std::string, std::uint32_t>>;

    Map tables;  // a copy of "/damage.ron"

    DamageTables() = default;
    explicit DamageTables(const files::DamageMap& map) : tables(map) {}

    // The table's value for an attack of this unit kind, or none when either is missing.
    std::optional<std::uint32_t> find(const std::string& unit_kind,
                                      const std::string& animation) const {
        const auto kind = tables.find(unit_kind);
        if (kind == tables.end()) return std::nullopt;
        const auto entry = kind->second.find(animation);
        if (entry == kind->second.end()) return std::nullopt;
        return entry->second;
    }

    friend bool operator==(const DamageTables&, const DamageTables&) = default;
};

}  // namespace combat::damage
