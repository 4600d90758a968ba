#pragma once
// What a unit wants to do in this logic step; set afresh every step from its controls or by
// the computer opponent. Tags: Idle 0, Move 1, Attack 2, Defend 3.

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "combat/components/direction.hpp"
#include "combat/components/state.hpp"

namespace combat::components::intent {

using direction::XAxis;
using direction::YAxis;
using state::AttackType;
using state::DefendType;

class Intent {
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

    using Variant = std::variant<Idle, Move, Attack, Defend>;

    enum class Tag : std::uint8_t { Idle, Move, Attack, Defend };

    template <class V>
    static constexpr bool is_variant_v =
        std::is_constructible_v<Variant, V> && !std::is_same_v<std::remove_cvref_t<V>, Intent>;

    Intent() = default;  // Idle
    template <class V>
    requires is_variant_v<V> Intent(V&& v) : value_(std::forward<V>(v)) {}

    Tag tag() const { return static_cast<Tag>(value_.index()); }
    template <class V>
    bool is() const {
        return std::holds_alternative<V>(value_);
    }
    // The payload when the intent is of variant V, else null.
    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value_);
    }
    const Variant& variant() const { return value_; }

    friend bool operator==(const Intent&, const Intent&) = default;

private:
    Variant value_;
};

}  // namespace combat::components::intent
