#pragma once
// What a unit is doing: its action, how long the action's animation and the action itself
// have lasted, and its facing.
//
// An action is a tagged value: the tag first (Idle 0 ... Entrance 8), then its payload.
// Two actions are equal when tag and payload are equal; equal actions hash equally, so an
// action can key a lookup table. Debug forms: Idle, Move { x: Left, y: Centre },
// Attack(Swing), Death("death").

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "combat/components/direction.hpp"
#include "platform/named_enum.hpp"
#include "platform/tagged.hpp"

namespace combat::components::state {

using direction::XAxis;
using direction::YAxis;

// Debug forms: the name, "AttackType(7)" for a byte without one.
struct AttackType : platform::NamedEnum<AttackType> {
    enum Value : std::uint8_t { BackSwing, Chop, Swing, ThrowDagger, Thrust, UpThrust };
    static constexpr platform::EnumNames<Value, 6> kNames{
        "AttackType", {"BackSwing", "Chop", "Swing", "ThrowDagger", "Thrust", "UpThrust"}};

    constexpr AttackType() = default;
    constexpr AttackType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    Value value = BackSwing;
};

// Debug forms: "Dodge" for 1, "Block" otherwise.
struct DefendType : platform::NamedEnum<DefendType> {
    enum Value : std::uint8_t { Block, Dodge };
    static constexpr platform::EnumNames<Value, 2> kNames{
        "DefendType", {"Block", "Dodge"}, Block, Block};

    constexpr DefendType() = default;
    constexpr DefendType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    Value value = Block;
};

// Debug forms: "Sliced" for 1, "Chopped" otherwise.
struct HitType : platform::NamedEnum<HitType> {
    enum Value : std::uint8_t { Chopped, Sliced };
    static constexpr platform::EnumNames<Value, 2> kNames{
        "HitType", {"Chopped", "Sliced"}, Chopped, Chopped};

    constexpr HitType() = default;
    constexpr HitType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    Value value = Chopped;
};

class ActionVariants {
public:
    // The variants, in tag order. Each converts to an Action:
    //   State{.action = Action::Attack{AttackType::Swing}}
    struct Idle {
        friend bool operator==(Idle, Idle) = default;
        std::string debug_form() const { return "Idle"; }
    };
    struct Move {
        XAxis x;
        YAxis y;
        friend bool operator==(Move, Move) = default;
        std::string debug_form() const;
    };
    struct Attack {
        AttackType type;
        friend bool operator==(Attack, Attack) = default;
        std::string debug_form() const;
    };
    struct AttackRecovery {
        friend bool operator==(AttackRecovery, AttackRecovery) = default;
        std::string debug_form() const { return "AttackRecovery"; }
    };
    struct Defend {
        DefendType type;
        friend bool operator==(Defend, Defend) = default;
        std::string debug_form() const;
    };
    struct Hit {
        HitType type;
        friend bool operator==(Hit, Hit) = default;
        std::string debug_form() const;
    };
    struct Death {
        std::string animation;  // "death" or "decapitate"
        friend bool operator==(const Death&, const Death&) = default;
        std::string debug_form() const;
    };
    struct Dead {
        friend bool operator==(Dead, Dead) = default;
        std::string debug_form() const { return "Dead"; }
    };
    struct Entrance {
        friend bool operator==(Entrance, Entrance) = default;
        std::string debug_form() const { return "Entrance"; }
    };

    enum class Tag : std::uint8_t {
        Idle,
        Move,
        Attack,
        AttackRecovery,
        Defend,
        Hit,
        Death,
        Dead,
        Entrance,
    };

    friend bool operator==(const ActionVariants&, const ActionVariants&) = default;
};

// Made Idle; tag(), is<V>(), get_if<V>(), variant() and debug_form() as platform::Tagged.
class Action
    : public ActionVariants,
      public platform::Tagged<ActionVariants::Tag, ActionVariants::Idle, ActionVariants::Move,
                              ActionVariants::Attack, ActionVariants::AttackRecovery,
                              ActionVariants::Defend, ActionVariants::Hit, ActionVariants::Death,
                              ActionVariants::Dead, ActionVariants::Entrance> {
public:
    using Tagged::Tagged;

    friend bool operator==(const Action&, const Action&) = default;
    // Feeds the tag, then the payload: the two axes of Move as signed bytes, the payload
    // byte of Attack, Defend and Hit, the text of Death.
    std::uint64_t hash() const;
};

struct State {
    Action action = Action::Entrance{};
    std::uint32_t length = 0;   // frames of the current action's animation
    std::uint32_t ticks = 0;    // steps the current action has lasted
    std::int8_t direction = 1;  // the facing

    friend bool operator==(const State&, const State&) = default;
};

}  // namespace combat::components::state

template <>
struct std::hash<combat::components::state::Action> {
    std::size_t operator()(const combat::components::state::Action& action) const noexcept {
        return static_cast<std::size_t>(action.hash());
    }
};
