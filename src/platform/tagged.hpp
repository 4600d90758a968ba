#pragma once
// Tagged values: a value that is one of a fixed list of alternatives (small structs), in
// their declared order. The error types and the variant types of the program build on it:
//
//   class Intent : public platform::Tagged<Intent::Tag, Idle, Move, Attack, Defend> { ... };
//   Intent i = Intent::Move{XAxis::Left, YAxis::Centre};
//   i.tag() == Intent::Tag::Move;  i.is<Intent::Move>();  i.get_if<Intent::Attack>() == nullptr
//
// A default-made value holds the first alternative. Two values are equal when they hold the
// same alternative with equal payloads (where the alternatives can be compared at all). When
// every alternative has message() or debug_form(), so does the tagged value: its
// alternative's. Wrapped and Unit make the usual alternatives of an error type.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/debug_form.hpp"

namespace platform {

namespace tagged {

template <class A, class... Alts>
concept OneOf = (std::is_same_v<A, Alts> || ...);

template <class T>
concept HasMessage = requires(const T& t) {
    { t.message() } -> std::convertible_to<std::string>;
};

// A name as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// An alternative holding an error of another component: its message, and N(its debug form).
template <Name N, class E>
struct Wrapped {
    E error;
    std::string message() const { return error.message(); }
    std::string debug_form() const { return platform::debug::wrap(N.view(), error.debug_form()); }
    friend bool operator==(const Wrapped&, const Wrapped&) = default;
};

// An alternative without payload: a fixed message, and its bare name as debug form.
template <Name N, Name M>
struct Unit {
    std::string message() const { return std::string(M.view()); }
    std::string debug_form() const { return std::string(N.view()); }
    friend bool operator==(const Unit&, const Unit&) = default;
};

}  // namespace tagged

// `Tag` names the alternatives' positions (an enum in their order, or std::size_t).
template <class Tag, class... Alts>
class Tagged {
public:
    using Variant = std::variant<Alts...>;

    // Whether a V makes one of the alternatives (and is no tagged value itself).
    template <class V>
    static constexpr bool is_variant_v =
        std::is_constructible_v<Variant, V> && !std::is_base_of_v<Tagged, std::remove_cvref_t<V>>;

    Tagged() = default;
    template <class V>
    requires is_variant_v<V> Tagged(V&& v) : value_(std::forward<V>(v)) {}  // NOLINT: implicit

    Tag tag() const { return static_cast<Tag>(value_.index()); }
    // The alternative's position in the declared order.
    std::size_t index() const { return value_.index(); }
    template <tagged::OneOf<Alts...> A>
    bool is() const {
        return std::holds_alternative<A>(value_);
    }
    // The payload when the value holds alternative A, else null.
    template <tagged::OneOf<Alts...> A>
    const A* get_if() const {
        return std::get_if<A>(&value_);
    }
    template <tagged::OneOf<Alts...> A>
    A* get_if() {
        return std::get_if<A>(&value_);
    }
    const Variant& variant() const { return value_; }
    Variant& variant() { return value_; }

    std::string message() const requires(tagged::HasMessage<Alts>&&...) {
        return std::visit([](const auto& a) { return std::string(a.message()); }, value_);
    }
    std::string debug_form() const requires(platform::debug::HasDebugForm<Alts>&&...) {
        return std::visit([](const auto& a) { return std::string(a.debug_form()); }, value_);
    }

    friend bool operator==(const Tagged&, const Tagged&) = default;

private:
    Variant value_;
};

}  // namespace platform
