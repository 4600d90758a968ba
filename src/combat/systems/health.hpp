#pragma once
// The end of a fight.

namespace combat::systems::health {

// True once no more than one knight is left; never set back within a fight.
struct CombatDone {
    bool value = false;

    friend bool operator==(CombatDone, CombatDone) = default;
};

}  // namespace combat::systems::health
