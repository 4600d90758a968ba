/*
 * Classifies a plain YAML scalar by testing the core schema's non-string forms in turn: the fixed
 * null and boolean words, decimal, 0o and 0x integers, decimal floats, then infinities and NaN.
 * The helpers work on string_views, either consuming a prefix of a view passed by reference or
 * testing a whole view, so each test is a single pass over the scalar.
 */
#include "platform/yaml/plain_scalar.hpp"

#include <initializer_list>

namespace platform::yaml {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One or more characters, each passing `ok`.
template <class Pred>
bool all_of_nonempty(std::string_view s, Pred ok) {
    // Empty fails, so a lone sign or a bare prefix is no number.
    if (s.empty()) return false;
    for (const char c : s) {
        if (!ok(c)) return false;
    }
    return true;
}

// Drops a leading "-" or "+".
std::string_view unsigned_part(std::string_view s) {
    // Only one sign is dropped: "+-5" leaves "-5", which the digit tests reject.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return s;
}

// Takes the digits at the front of `s`; returns how many.
std::size_t take_digits(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && is_digit(s[n])) ++n;
    s.remove_prefix(n);
    return n;
}

// [-+]? ( "." digits+ | digits+ ( "." digits* )? ) ( [eE] [-+]? digits+ )?
bool is_decimal_float(std::string_view s) {
    // E.g. "-.5e3": the sign goes, ".5" takes one digit after the point, "e3" takes one exponent
    // digit, and the view ends empty; "1." passes, while "." and "1e" fail.
    s = unsigned_part(s);
    if (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        if (take_digits(s) == 0) return false;
    } else {
        if (take_digits(s) == 0) return false;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            take_digits(s);
        }
    }
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        s = unsigned_part(s);
        if (take_digits(s) == 0) return false;
    }
    return s.empty();
}

bool is_one_of(std::string_view s, std::initializer_list<std::string_view> words) {
    for (const std::string_view w : words) {
        if (s == w) return true;
    }
    return false;
}

}  // namespace

bool plain_scalar_is_not_text(std::string_view s) {
    if (is_one_of(s, {"", "~", "null", "Null", "NULL", "true", "True", "TRUE", "false", "False",
                      "FALSE"})) {
        return true;
    }
    if (all_of_nonempty(unsigned_part(s), is_digit)) return true;
    // The size check needs a character after the prefix, so "0o" and "0x" alone are text; only
    // lower-case prefixes count.
    if (s.size() > 2 && s[0] == '0' && s[1] == 'o' && all_of_nonempty(s.substr(2), is_octal))
        return true;
    if (s.size() > 2 && s[0] == '0' && s[1] == 'x' && all_of_nonempty(s.substr(2), is_hex))
        return true;
    if (is_decimal_float(s)) return true;
    // Infinity may carry a sign, NaN may not.
    if (is_one_of(unsigned_part(s), {".inf", ".Inf", ".INF"})) return true;
    return is_one_of(s, {".nan", ".NaN", ".NAN"});
}

}  // namespace platform::yaml
