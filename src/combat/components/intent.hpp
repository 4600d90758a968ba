#pragma once
// What a unit wants to do in this logic step; set afresh every step from its controls or by
// the computer opponent. Tags: Idle 0, Move 1, Attack 2, Defend 3.

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "combat/components/direction.hpp"
#include "combat/components/state.hpp"
#include "platform/tagged.hpp"

namespace combat::components::intent {

using direction::XAxis;
using direction::YAxis;
using state::AttackType;
using state::DefendType;

class IntentVariants {
public:
    struct Idle {
        friend bool operator==(Idle, Idle) = default;
    };
    struct Move {
        XAxis x;
        YAxis y;
        friend bool operator==(Move, Move) = default;
    };
    struct Attack {
        AttackType type;
        friend bool operator==(Attack, Attack) = default;
    };
    struct Defend {
        DefendType type;
        friend bool operator==(Defend, Defend) = default;
    };

    enum class Tag : std::uint8_t { Idle, Move, Attack, Defend };

    friend bool operator==(const IntentVariants&, const IntentVariants&) = default;
};

// Made Idle; tag(), is<V>(), get_if<V>() and variant() as platform::Tagged.
class Intent
    : public IntentVariants,
      public platform::Tagged<IntentVariants::Tag, IntentVariants::Idle, IntentVariants::Move,
                              IntentVariants::Attack, IntentVariants::Defend> {
public:
    using Tagged::Tagged;

    friend bool operator==(const Intent&, const Intent&) = default;
};

}  // namespace combat::components::intent
