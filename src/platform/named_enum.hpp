#pragma once
// Named enumerations: a small struct around an unscoped enum whose values have names, for
// debug forms, lookup by name and the object-notation reader's bare variant names.
//
//   struct XAxis : platform::NamedEnum<XAxis> {
//       enum Value : std::int8_t { Left = -1, Centre = 0, Right = 1 };
//       static constexpr platform::EnumNames<Value, 3> kNames{
//           "XAxis", {"Left", "Centre", "Right"}, Left, Right};
//       constexpr XAxis() = default;
//       constexpr XAxis(Value v) : value(v) {}
//       constexpr operator Value() const { return value; }
//       Value value = Centre;
//   };
//   XAxis(XAxis::Left).debug_form() == "Left";  XAxis::from_name("Right") == XAxis::Right
//
// The names belong to consecutive values from `first`. A value without a name (a byte put in
// by hand) reads as the name of `otherwise` when that is given, else as "XAxis(7)".

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "platform/text_error.hpp"

namespace platform {

template <class V, std::size_t N>
struct EnumNames {
    std::string_view type;
    std::array<std::string_view, N> names;
    V first{};
    std::optional<V> otherwise{};

    static constexpr std::size_t size() { return N; }
    constexpr std::string_view operator[](std::size_t i) const { return names[i]; }
    // The position of a value's name; nullopt for a value without one.
    constexpr std::optional<std::size_t> position(V v) const {
        const long long i = static_cast<long long>(v) - static_cast<long long>(first);
        if (i < 0 || i >= static_cast<long long>(N)) return std::nullopt;
        return static_cast<std::size_t>(i);
    }
    constexpr V value_at(std::size_t position) const {
        return static_cast<V>(static_cast<long long>(first) + static_cast<long long>(position));
    }
};

// "unknown variant `Foo`, expected one of `A`, `B`" (no position).
TextError unknown_variant(std::string_view name, std::span<const std::string_view> names);

template <class Self>
struct NamedEnum {
    // The value's name; that of `otherwise`, or empty, for a value without one.
    constexpr std::string_view name() const {
        const auto& names = Self::kNames;
        if (const auto i = names.position(self().value)) return names[*i];
        if (names.otherwise) return names[*names.position(*names.otherwise)];
        return {};
    }
    // The name, or "Type(n)" for a value without a name and no `otherwise`.
    std::string debug_form() const {
        const auto& names = Self::kNames;
        if (names.position(self().value) || names.otherwise) return std::string(name());
        return std::string(names.type) + "(" +
               std::to_string(static_cast<long long>(self().value)) + ")";
    }

    // The value of a name; nullopt for any other text.
    static constexpr std::optional<Self> find(std::string_view name) {
        const auto& names = Self::kNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return Self(names.value_at(i));
        }
        return std::nullopt;
    }
    // The value of a name; unknown_variant's error for any other text.
    static tl::expected<Self, TextError> from_name(std::string_view name) {
        if (auto found = find(name)) return *found;
        return tl::unexpected(unknown_variant(name, Self::kNames.names));
    }

private:
    constexpr const Self& self() const { return static_cast<const Self&>(*this); }
};

template <class T>
concept NamedEnumeration = std::is_base_of_v<NamedEnum<T>, T>;

}  // namespace platform
