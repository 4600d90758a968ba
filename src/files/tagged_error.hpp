#pragma once
// The frame of the loaders' error types: a tagged value whose alternatives are small structs,
// each with its own message() and debug_form(); the alternatives' order is the variants' order.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/debug_form.hpp"

namespace files::detail {

// A variant name as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// A variant holding an error of another component: its message, and Name(its debug form).
template <Name N, class E>
struct Wrapped {
    E error;
    std::string message() const { return error.message(); }
    std::string debug_form() const { return platform::debug::wrap(N.view(), error.debug_form()); }
    friend bool operator==(const Wrapped&, const Wrapped&) = default;
};

// A variant without payload: a fixed message, and its bare name as debug form.
template <Name N, Name M>
struct Unit {
    std::string message() const { return std::string(M.view()); }
    std::string debug_form() const { return std::string(N.view()); }
    friend bool operator==(const Unit&, const Unit&) = default;
};

template <class A, class... Alts>
concept OneOf = (std::is_same_v<A, Alts> || ...);

template <class... Alts>
class TaggedError {
public:
    template <OneOf<Alts...> A>
    TaggedError(A alternative) : value_(std::move(alternative)) {}

    // The variant's position in the declared order.
    std::size_t index() const { return value_.index(); }
    template <OneOf<Alts...> A>
    bool is() const {
        return std::holds_alternative<A>(value_);
    }
    template <OneOf<Alts...> A>
    const A* get_if() const {
        return std::get_if<A>(&value_);
    }
    const std::variant<Alts...>& variant() const { return value_; }

    std::string message() const {
        return std::visit([](const auto& a) { return a.message(); }, value_);
    }
    std::string debug_form() const {
        return std::visit([](const auto& a) { return a.debug_form(); }, value_);
    }

    friend bool operator==(const TaggedError&, const TaggedError&) = default;

private:
    std::variant<Alts...> value_;
};

}  // namespace files::detail
