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

namespace combat::components::state {

using direction::XAxis;
using direction::YAxis;

struct AttackType {
    enum Value : std::uint8_t { BackSwing, Chop, Swing, ThrowDagger, Thrust, UpThrust };

    constexpr AttackType() = default;
    constexpr AttackType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    std::string debug_form() const;

    Value value = BackSwing;
};

struct DefendType {
    enum Value : std::uint8_t { Block, Dodge };

    constexpr DefendType() = default;
    constexpr DefendType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    // "Dodge" for 1, "Block" otherwise.
    std::string debug_form() const;

    Value value = Block;
};

struct HitType {
    enum Value : std::uint8_t { Chopped, Sliced };

    constexpr HitType() = default;
    constexpr HitType(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    // "Sliced" for 1, "Chopped" otherwise.
    std::string debug_form() const;

    Value value = Chopped;
};

class Action {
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

    using Variant =
        std::variant<Idle, Move, Attack, AttackRecovery, Defend, Hit, Death, Dead, Entrance>;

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

    template <class V>
    static constexpr bool is_variant_v =
        std::is_constructible_v<Variant, V> && !std::is_same_v<std::remove_cvref_t<V>, Action>;

    Action() = default;  // Idle
    template <class V>
    requires is_variant_v<V> Action(V&& v) : value_(std::forward<V>(v)) {}

    Tag tag() const { return static_cast<Tag>(value_.index()); }
    template <class V>
    bool is() const {
        return std::holds_alternative<V>(value_);
    }
    // The payload when the action is of variant V, else null.
    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value_);
    }
    const Variant& variant() const { return value_; }

    friend bool operator==(const Action&, const Action&) = default;
    // Feeds the tag, then the payload: the two axes of Move as signed bytes, the payload
    // byte of Attack, Defend and Hit, the text of Death.
    std::uint64_t hash() const;
    std::string debug_form() const;

private:
    Variant value_;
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
