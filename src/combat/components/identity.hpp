#pragma once
// The kind of unit an entity is: "knight" or "dagger".

#include <string>

namespace combat::components::identity {

struct UnitType {
    std::string name;

    friend bool operator==(const UnitType&, const UnitType&) = default;
};

}  // namespace combat::components::identity
