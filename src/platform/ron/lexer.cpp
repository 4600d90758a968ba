// The tokens of the object notation: blanks and comments, identifiers, numbers, strings and
// character literals.
#include <fmt/format.h>

#include "platform/number.hpp"
#include "platform/ron/chars.hpp"
#include "platform/ron/reader.hpp"

namespace platform::ron {

using namespace chars;

namespace {

// Encodes a code point as one to four UTF-8 bytes. Example: 0xE9 gives 0xC0|3 = 0xC3, then
// 0x80|0x29 = 0xA9. read_quoted passes only values up to 0x10FFFF outside the surrogates.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// ---- tokens

bool Reader::skip_blank_slow() {
    // This consumes spaces, tabs, line breaks, line comments and nested block comments, and stops
    // at the first other character. It reports an error only for an unclosed block comment.
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/') {
            const std::size_t eol = text_.find('\n', pos_ + 2);
            // A line comment with no line break after it runs to the end of the text.
            pos_ = eol == std::string_view::npos ? n : eol + 1;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '*') {
            const std::size_t start = pos_;
            std::size_t depth = 1;
            pos_ += 2;
            while (depth > 0) {
                // A closer needs two characters, so fewer left means it cannot come. The error
                // points at the outermost opener.
                if (pos_ + 1 >= n) return fail_at(start, "unclosed block comment");
                if (text_[pos_] == '/' && text_[pos_ + 1] == '*') {
                    ++depth;
                    pos_ += 2;
                } else if (text_[pos_] == '*' && text_[pos_ + 1] == '/') {
                    --depth;
                    pos_ += 2;
                } else {
                    ++pos_;
                }
            }
        } else {
            break;
        }
    }
    return true;
}

std::string_view Reader::identifier() {
    // The result is empty both when skipping blanks failed and when the next character cannot
    // start an identifier, such as a digit. In that case the position stays there.
    if (!skip_blank() || pos_ >= text_.size() || !is_ident_start(text_[pos_])) return {};
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_ident_char(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

bool Reader::expect(char c) {
    if (!skip_blank()) return false;
    if (!peek_is(c)) return fail(fmt::format("expected `{}`", c));
    ++pos_;
    return true;
}

// ---- numbers

bool Reader::read_unsigned_digits(std::uint64_t& magnitude, std::string_view type) {
    // Reads an unsigned literal into `magnitude`, with an optional 0x, 0o or 0b prefix and '_'
    // separators; `type` is used only in messages. Example: "0x1_F" gives base 16, the digits "1F"
    // and the value 31.
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    int base = 10;
    // A lone "0", or "0" followed by anything else, stays decimal.
    if (pos_ + 1 < n && text_[pos_] == '0') {
        const char p = text_[pos_ + 1];
        if (p == 'x') base = 16;
        if (p == 'o') base = 8;
        if (p == 'b') base = 2;
        if (base != 10) pos_ += 2;
    }
    // The first character after any prefix must be a digit, so "_1" and a bare "0x" fail.
    if (pos_ >= n || digit_value(text_[pos_]) >= base) {
        return fail_at(start, "expected an integer (" + std::string(type) + ")");
    }
    const std::size_t from = pos_;
    bool separated = false;
    while (pos_ < n && (text_[pos_] == '_' || digit_value(text_[pos_]) < base)) {
        separated = separated || text_[pos_] == '_';
        ++pos_;
    }
    // Any identifier character or '.' right after the digits rejects the whole token. So "12abc",
    // "1.5" and "0b102" fail rather than yielding their leading digits.
    if (pos_ < n && (is_ident_char(text_[pos_]) || text_[pos_] == '.')) {
        return fail_at(start, "expected an integer (" + std::string(type) + ")");
    }
    std::string_view digits = text_.substr(from, pos_ - from);
    if (separated) {
        // scratch_ is reused, and `digits` then points into it, so it must be parsed before
        // scratch_ changes.
        scratch_.clear();
        for (const char c : digits) {
            if (c != '_') scratch_ += c;
        }
        digits = scratch_;
    }
    // The digits are all of the base: only a value past u64 fails here.
    const auto value = platform::parse_unsigned<std::uint64_t>(digits, base);
    if (!value) return fail_at(start, "integer out of range for " + std::string(type));
    magnitude = *value;
    return true;
}

// ---- text

bool Reader::read(std::string& out) {
    if (!skip_blank()) return false;
    out.clear();
    if (peek_is('"')) return read_quoted(out);
    // Only 'r' followed by '"' or '#' opens a raw string; any other 'r' falls through to the
    // error.
    if (peek_is('r') && pos_ + 1 < text_.size() &&
        (text_[pos_ + 1] == '"' || text_[pos_ + 1] == '#')) {
        return read_raw(out);
    }
    return fail("expected a string");
}

// Copies the runs between escapes in bulk. An unterminated string is reported at its opening
// quote, and a bad escape at its backslash.
bool Reader::read_quoted(std::string& out) {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    ++pos_;
    while (true) {
        const std::size_t stop = text_.find_first_of("\"\\", pos_);
        if (stop == std::string_view::npos) return fail_at(start, "unterminated string");
        out.append(text_.data() + pos_, stop - pos_);
        pos_ = stop;
        if (text_[pos_] == '"') {
            ++pos_;
            return true;
        }
        const std::size_t esc = pos_;
        // A backslash as the last character of the text leaves the string open.
        if (pos_ + 1 >= n) return fail_at(start, "unterminated string");
        const char c = text_[pos_ + 1];
        pos_ += 2;
        switch (c) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\'':
                out += '\'';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                out += '\0';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'x': {
                // The escape takes exactly two hex digits, the first at most 7, so the byte is
                // ASCII. Example: "\x41" gives 4*16+1 = 65.
                if (pos_ + 2 > n || digit_value(text_[pos_]) > 7 ||
                    digit_value(text_[pos_ + 1]) > 15) {
                    return fail_at(esc, "invalid escape `\\x`: expected two hex digits up to 7f");
                }
                out += char(digit_value(text_[pos_]) * 16 + digit_value(text_[pos_ + 1]));
                pos_ += 2;
                break;
            }
            case 'u': {
                std::uint32_t cp = 0;
                std::size_t digits = 0;
                const bool braced = pos_ < n && text_[pos_] == '{';
                if (braced) ++pos_;
                const std::size_t max_digits = braced ? 6 : 4;
                while (pos_ < n && digits < max_digits && digit_value(text_[pos_]) < 16) {
                    cp = cp * 16 + std::uint32_t(digit_value(text_[pos_]));
                    ++pos_;
                    ++digits;
                }
                const bool closed = !braced || (pos_ < n && text_[pos_] == '}');
                if (braced && closed) ++pos_;
                // Rejecting values past 0x10FFFF and the surrogate range means append_utf8
                // receives only scalar values.
                if (digits == 0 || !closed || (!braced && digits != 4) || cp > 0x10FFFF ||
                    (cp >= 0xD800 && cp <= 0xDFFF)) {
                    return fail_at(esc, "invalid unicode escape");
                }
                append_utf8(out, cp);
                break;
            }
            default:
                return fail_at(esc, fmt::format("invalid escape `\\{}`", c));
        }
    }
}

// The form is 'r', any number of '#', then '"', taken verbatim up to the first '"' followed by as
// many '#'. Example: r#"a"b"# reads a"b.
bool Reader::read_raw(std::string& out) {
    const std::size_t start = pos_;
    ++pos_;  // r
    std::size_t hashes = 0;
    while (peek_is('#')) {
        ++hashes;
        ++pos_;
    }
    if (!peek_is('"')) return fail_at(start, "expected `\"` to open a raw string");
    ++pos_;
    const std::string closing = "\"" + std::string(hashes, '#');
    const std::size_t stop = text_.find(closing, pos_);
    if (stop == std::string_view::npos) return fail_at(start, "unterminated raw string");
    out.assign(text_.data() + pos_, stop - pos_);
    pos_ = stop + closing.size();
    return true;
}

bool Reader::read(bool& out) {
    if (!skip_blank()) return false;
    // The error points at the start of the word, so "True" or "1" fails there.
    const std::size_t at = pos_;
    const std::string_view name = identifier();
    if (name == "true") {
        out = true;
        return true;
    }
    if (name == "false") {
        out = false;
        return true;
    }
    return fail_at(at, "expected a boolean (`true` or `false`)");
}

// Passes over a number without converting it. It takes an optional sign, then a prefixed integer
// or a decimal with optional fraction and exponent. ".5" and "5." pass, while "." and "e5" fail.
bool Reader::skip_number() {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    if (peek_is('+') || peek_is('-')) ++pos_;
    auto digits = [&](int base) {
        const std::size_t from = pos_;
        if (pos_ < n && digit_value(text_[pos_]) < base) {
            while (pos_ < n && (text_[pos_] == '_' || digit_value(text_[pos_]) < base)) ++pos_;
        }
        return pos_ > from;
    };
    bool any = false;
    // A prefixed integer takes no fraction or exponent, so "0x1.5" fails at the final check.
    if (pos_ + 1 < n && text_[pos_] == '0' &&
        (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'o' || text_[pos_ + 1] == 'b')) {
        const int base = text_[pos_ + 1] == 'x' ? 16 : text_[pos_ + 1] == 'o' ? 8 : 2;
        pos_ += 2;
        any = digits(base);
    } else {
        any = digits(10);
        if (peek_is('.')) {
            ++pos_;
            any = digits(10) || any;
        }
        // An exponent needs digits, so "1e" and "1e+" fail.
        if (any && (peek_is('e') || peek_is('E'))) {
            ++pos_;
            if (peek_is('+') || peek_is('-')) ++pos_;
            if (!digits(10)) return fail_at(start, "invalid number");
        }
    }
    // A trailing identifier character or '.' fails the number, as in "1.2.3" or "3px".
    if (!any || (pos_ < n && (is_ident_char(text_[pos_]) || text_[pos_] == '.'))) {
        return fail_at(start, "invalid number");
    }
    return true;
}

// Passes over a character literal from its opening quote without checking its contents; only a
// closing quote must follow. A bare character is one byte plus its UTF-8 continuation bytes.
// Example: 'é' is C3 A9, and the A9 byte is skipped as a continuation.
bool Reader::skip_char_literal() {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    ++pos_;
    if (pos_ >= n) return fail_at(start, "unterminated character");
    if (text_[pos_] == '\\') {
        if (pos_ + 1 >= n) return fail_at(start, "unterminated character");
        const char escaped = text_[pos_ + 1];
        pos_ += 2;
        if (escaped == 'x') {
            // pos_ is clamped so it never passes the end of the text when the literal is cut
            // short.
            pos_ = std::min(n, pos_ + 2);
        } else if (escaped == 'u' && peek_is('{')) {
            const std::size_t stop = text_.find('}', pos_);
            if (stop == std::string_view::npos) return fail_at(start, "unterminated character");
            pos_ = stop + 1;
        } else if (escaped == 'u') {
            pos_ = std::min(n, pos_ + 4);
        }
    } else {
        ++pos_;
        while (pos_ < n && (static_cast<unsigned char>(text_[pos_]) & 0xC0) == 0x80) ++pos_;
    }
    if (!peek_is('\'')) return fail_at(start, "invalid character literal");
    ++pos_;
    return true;
}

}  // namespace platform::ron
