/*
 * Out-of-line parts of the debug forms: text quoting, floating-point numbers, and the builders for
 * named and positional fields. Each returns a string that the header's form() and its composite
 * cases join into larger forms.
 */
#include "platform/debug_form.hpp"

#include <fmt/format.h>

#include <cmath>

namespace platform::debug {

std::string quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

namespace {
template <class F>
std::string float_form(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // A form with no point or exponent gets ".0" so that it reads as a float, as 800 becomes
    // "800.0"; a form that already has one, such as "0.5", is kept as it is.
    std::string out = fmt::format("{}", value);
    if (out.find_first_of(".eE") == std::string::npos) out += ".0";
    return out;
}
}  // namespace

std::string number(double value) { return float_form(value); }
std::string number(float value) { return float_form(value); }

Struct& Struct::raw(std::string_view name, std::string_view formed) {
    // The first field opens the braces and each later one adds a comma. Point with x then y gives
    // "Point { x: 1" and then ", y: 2".
    out_ += any_ ? ", " : " { ";
    out_ += name;
    out_ += ": ";
    out_ += formed;
    any_ = true;
    return *this;
}

// A struct with no fields shows only its name, with no braces.
std::string Struct::str() const { return any_ ? out_ + " }" : out_; }

std::string wrap(std::string_view name, std::string_view formed) {
    std::string out(name);
    out += '(';
    out += formed;
    out += ')';
    return out;
}

}  // namespace platform::debug
