#pragma once
// Unsigned numbers from text, over std::from_chars: the whole text must be digits of the base
// (no sign, prefix or blank), and the value must fit the type.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

#include "platform/named_enum.hpp"

namespace platform {

// Why a text is no number of the type.
struct NumberError : NamedEnum<NumberError> {
    enum Value : std::uint8_t { Empty, InvalidDigit, PosOverflow };
    static constexpr EnumNames<Value, 3> kNames{"NumberError",
                                                {"Empty", "InvalidDigit", "PosOverflow"}};

    constexpr NumberError() = default;
    constexpr NumberError(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    Value value = Empty;
};

// `base` from 2 to 36; letters of either case are digits from 10 up.
template <std::unsigned_integral U>
tl::expected<U, NumberError> parse_unsigned(std::string_view digits, int base = 10) {
    if (digits.empty()) return tl::unexpected(NumberError::Empty);
    U value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (ec == std::errc::result_out_of_range) return tl::unexpected(NumberError::PosOverflow);
    if (ec != std::errc() || ptr != end) return tl::unexpected(NumberError::InvalidDigit);
    return value;
}

}  // namespace platform
