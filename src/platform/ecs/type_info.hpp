#pragma once
// Small dense ids and readable names for the types that the world holds.
//
// type_id<T>() numbers the types in the order of first use (the world's registry is a vector
// indexed by it); type_name<T>() is the qualified C++ name, e.g.
// "combat::components::movement::Position", used in the platform's messages.

#include <atomic>
#include <cstdint>
#include <string_view>

namespace platform::ecs {

using TypeId = std::uint32_t;

namespace detail {
inline std::atomic<TypeId> next_type_id{0};

template <class T>
constexpr std::string_view raw_type_name() {
    return __PRETTY_FUNCTION__;
}

// Cuts the type out of "... [with T = ns::Name; ...]" (g++) or "... [T = ns::Name]" (clang).
constexpr std::string_view cut_type_name(std::string_view pretty) {
    const auto start = pretty.find("T = ");
    if (start == std::string_view::npos) return pretty;
    pretty.remove_prefix(start + 4);
    const auto end = pretty.find_first_of(";]");
    return end == std::string_view::npos ? pretty : pretty.substr(0, end);
}
}  // namespace detail

template <class T>
TypeId type_id() {
    static const TypeId id = detail::next_type_id.fetch_add(1, std::memory_order_relaxed);
    return id;
}

template <class T>
inline constexpr std::string_view type_name_v = detail::cut_type_name(detail::raw_type_name<T>());

template <class T>
constexpr std::string_view type_name() {
    return type_name_v<T>;
}

}  // namespace platform::ecs
