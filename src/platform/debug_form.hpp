#pragma once
// Debug forms: the textual form of a value used in the start-up lines and after fatal messages.
//   Name(value, ...)            positional fields
//   Name { field: value, ... }  named fields
//   "text"                      text, with backslash, double quote and line breaks escaped
//   800.0                       floating-point numbers always show a fraction
//
// Any type with a member `std::string debug_form() const` takes part; so do the arithmetic
// types, text, std::optional (Some(..)/None), std::vector ([a, b]) and std::map ({k: v}).

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::debug {

// "text" with \\, \" and line breaks (\n, \r, \t) escaped.
std::string quote(std::string_view text);
// Shortest round-trip form, always with a fraction or exponent: 800.0, 0.5, 1e20, NaN, inf.
std::string number(double value);
std::string number(float value);

template <class T>
concept HasDebugForm = requires(const T& t) {
    { t.debug_form() } -> std::convertible_to<std::string>;
};

template <class T>
std::string form(const T& value);

namespace detail {
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_map : std::false_type {};
template <class K, class V, class C, class A>
struct is_map<std::map<K, V, C, A>> : std::true_type {};
}  // namespace detail

template <class T>
std::string form(const T& value) {
    if constexpr (HasDebugForm<T>) {
        return value.debug_form();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        return number(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return quote(std::string_view(value));
    } else if constexpr (detail::is_optional<T>::value) {
        return value ? "Some(" + form(*value) + ")" : std::string("None");
    } else if constexpr (detail::is_vector<T>::value) {
        std::string out = "[";
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ", ";
            first = false;
            out += form(item);
        }
        return out + "]";
    } else if constexpr (detail::is_map<T>::value) {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : value) {
            if (!first) out += ", ";
            first = false;
            out += form(k) + ": " + form(v);
        }
        return out + "}";
    } else {
        static_assert(sizeof(T) == 0, "no debug form for this type");
    }
}

// Name { a: 1, b: "x" } — build with .field(...) and finish with .str().
class Struct {
public:
    explicit Struct(std::string_view name) : out_(name) {}
    template <class T>
    Struct& field(std::string_view name, const T& value) {
        return raw(name, form(value));
    }
    // A field whose value is already in debug form.
    Struct& raw(std::string_view name, std::string_view formed);
    std::string str() const;

private:
    std::string out_;
    bool any_ = false;
};

// Name(a, b) — positional fields; Name alone when there are none.
template <class... Ts>
std::string tuple(std::string_view name, const Ts&... values) {
    std::string out(name);
    if constexpr (sizeof...(Ts) > 0) {
        out += "(";
        bool first = true;
        ((out += (first ? "" : ", ") + form(values), first = false), ...);
        out += ")";
    }
    return out;
}

// Name(formed) for a payload already in debug form.
std::string wrap(std::string_view name, std::string_view formed);

}  // namespace platform::debug
