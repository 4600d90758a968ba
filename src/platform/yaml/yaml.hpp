#pragma once
// The YAML reader: documents through yaml-cpp, with its failures as values, and our own reading
// of integer scalars (yaml-cpp's conversions accept quoted numbers and read "070" as octal).

#include <yaml-cpp/yaml.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace platform::yaml {

class Error {
public:
    Error() = default;
    // line and column are 1-based; 0 when the error has no place in the text.
    Error(std::string message, std::size_t line = 0, std::size_t column = 0)
        : message_(std::move(message)), line_(line), column_(column) {}
    // An error located at a node of a parsed document.
    static Error at(const YAML::Node& node, std::string message);

    // "2:7: expected a plain integer" or the bare text without a position.
    std::string message() const;
    // Error { message: "...", line: 2, column: 7 }
    std::string debug_form() const;
    const std::string& text() const { return message_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    friend bool operator==(const Error&, const Error&) = default;

private:
    std::string message_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
};

// The first document of the text; an empty text is a null document.
tl::expected<YAML::Node, Error> load(std::string_view text);

// An unsigned integer written as a plain (unquoted, untagged) scalar: decimal, or behind the
// lower-case prefixes "0x", "0o", "0b", each optionally preceded by "+"; at most `max`.
// Quoted scalars, signs "-", fractions, booleans, null and anything else are errors.
tl::expected<std::uint64_t, Error> read_plain_unsigned(const YAML::Node& node, std::uint64_t max);

// The same on the text of a plain scalar; nullopt when it is no such number or exceeds `max`.
std::optional<std::uint64_t> parse_plain_unsigned(std::string_view text, std::uint64_t max);

}  // namespace platform::yaml
