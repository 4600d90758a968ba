#include "platform/ron/reader.hpp"

#include <fmt/format.h>

#include <cstring>
#include <iterator>
#include <sstream>

#include "platform/debug_form.hpp"

namespace platform::ron {

std::string Error::message() const {
    if (line_ == 0) return message_;
    return fmt::format("{}:{}: {}", line_, column_, message_);
}

std::string Error::debug_form() const {
    return debug::Struct("Error")
        .field("message", message_)
        .field("line", line_)
        .field("column", column_)
        .str();
}

Error unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string text = "unknown variant `" + std::string(name) + "`, expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += '`';
        text += names[i];
        text += '`';
    }
    return Error(std::move(text));
}

namespace {

bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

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

bool valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t block;
            std::memcpy(&block, p, 8);
            if ((block & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (std::size_t(end - p) < len) return false;
        for (std::size_t i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += len;
    }
    return true;
}

tl::expected<std::string, Error> read_stream(std::istream& in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return tl::unexpected(Error("failed to read the stream"));
    return text;
}

// ---- errors

bool Reader::fail_at(std::size_t offset, std::string message) {
    if (failed_) return false;
    failed_ = true;
    offset = std::min(offset, text_.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const char c = text_[i];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    error_ = Error(std::move(message), line, column);
    return false;
}

bool Reader::fail_with(const Error& positionless) { return fail(positionless.text()); }

// ---- tokens

bool Reader::skip_blank_slow() {
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/') {
            const std::size_t eol = text_.find('\n', pos_ + 2);
            pos_ = eol == std::string_view::npos ? n : eol + 1;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '*') {
            const std::size_t start = pos_;
            std::size_t depth = 1;
            pos_ += 2;
            while (depth > 0) {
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

bool Reader::enter() {
    if (failed_) return false;
    if (++depth_ > kMaxDepth) return fail("nesting too deep");
    return true;
}

bool Reader::close(char c) {
    if (!expect(c)) return false;
    leave();
    return true;
}

bool Reader::after_element(char close_char, const char* expected) {
    if (!skip_blank()) return false;
    if (peek_is(',')) {
        ++pos_;
        return true;
    }
    if (peek_is(close_char)) return true;
    return fail(expected);
}

bool Reader::finish() {
    if (!skip_blank()) return false;
    if (pos_ != text_.size()) return fail("unexpected text after the value");
    return true;
}

// ---- records

bool Reader::open_record(std::string_view name) {
    if (!skip_blank()) return false;
    const std::size_t at = pos_;
    const std::string_view written = identifier();
    if (!written.empty() && written != name) {
        return fail_at(at, "expected `(` or the record name `" + std::string(name) + "`, found `" +
                               std::string(written) + "`");
    }
    if (!skip_blank()) return false;
    if (!peek_is('(')) {
        return fail("expected `(` to open the record `" + std::string(name) + "`");
    }
    ++pos_;
    return enter();
}

bool Reader::next_field(std::string_view& name, std::size_t& at) {
    if (!skip_blank() || peek_is(')')) return false;
    at = pos_;
    name = identifier();
    if (name.empty()) return fail("expected a field name or `)`");
    if (!skip_blank()) return false;
    if (!peek_is(':')) {
        return fail("expected `:` after the field name `" + std::string(name) + "`");
    }
    ++pos_;
    return true;
}

bool Reader::variant(std::span<const std::string_view> names, std::size_t& index) {
    if (!skip_blank()) return false;
    const std::size_t at = pos_;
    const std::string_view name = identifier();
    if (name.empty()) return fail("expected a variant name");
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            index = i;
            return true;
        }
    }
    return fail_at(at, unknown_variant(name, names).text());
}

// ---- numbers

bool Reader::read_unsigned_digits(std::uint64_t& magnitude, std::string_view type) {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    unsigned base = 10;
    if (pos_ + 1 < n && text_[pos_] == '0') {
        const char p = text_[pos_ + 1];
        if (p == 'x') base = 16;
        if (p == 'o') base = 8;
        if (p == 'b') base = 2;
        if (base != 10) pos_ += 2;
    }
    if (pos_ >= n || digit_value(text_[pos_]) >= int(base)) {
        return fail_at(start, "expected an integer (" + std::string(type) + ")");
    }
    bool overflow = false;
    std::uint64_t value = 0;
    while (pos_ < n) {
        const char c = text_[pos_];
        if (c == '_') {
            ++pos_;
            continue;
        }
        const int d = digit_value(c);
        if (d >= int(base)) break;
        if (value > (std::numeric_limits<std::uint64_t>::max() - unsigned(d)) / base)
            overflow = true;
        value = value * base + unsigned(d);
        ++pos_;
    }
    if (pos_ < n && (is_ident_char(text_[pos_]) || text_[pos_] == '.')) {
        return fail_at(start, "expected an integer (" + std::string(type) + ")");
    }
    if (overflow) return fail_at(start, "integer out of range for " + std::string(type));
    magnitude = value;
    return true;
}

// ---- text

bool Reader::read(std::string& out) {
    if (!skip_blank()) return false;
    out.clear();
    if (peek_is('"')) return read_quoted(out);
    if (peek_is('r') && pos_ + 1 < text_.size() &&
        (text_[pos_ + 1] == '"' || text_[pos_ + 1] == '#')) {
        return read_raw(out);
    }
    return fail("expected a string");
}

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

// ---- skipping

bool Reader::skip_value() {
    if (!skip_blank()) return false;
    if (pos_ >= text_.size()) return fail("expected a value");
    const char c = text_[pos_];
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    if (c == '"') return read_quoted(scratch_);
    if (c == 'r' && (next == '"' || next == '#')) return read_raw(scratch_);
    if (c == 'b' && next == '"') {
        ++pos_;
        return read_quoted(scratch_);
    }
    if (c == '\'') return skip_char_literal();
    if (c == '[') {
        return list([&] { return skip_value(); });
    }
    if (c == '{') {
        if (!enter()) return false;
        ++pos_;
        while (true) {
            if (!skip_blank()) return false;
            if (peek_is('}')) break;
            if (!skip_value() || !expect(':') || !skip_value()) return false;
            if (!after_element('}', "expected `,` or `}` after a map entry")) return false;
        }
        return close('}');
    }
    if (c == '(') return skip_parenthesised();
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') return skip_number();
    if (is_ident_start(c)) {
        identifier();
        if (!skip_blank()) return false;
        if (peek_is('(')) return skip_parenthesised();
        return true;
    }
    return fail("expected a value");
}

// "(" then named fields or plain values ")": a record, a tuple, Some(..), or unit "()".
bool Reader::skip_parenthesised() {
    if (!enter()) return false;
    ++pos_;
    while (true) {
        if (!skip_blank()) return false;
        if (peek_is(')')) break;
        const std::size_t back = pos_;
        if (!identifier().empty()) {
            if (!skip_blank()) return false;
            if (peek_is(':')) {
                ++pos_;
            } else {
                pos_ = back;
            }
        }
        if (!skip_value()) return false;
        if (!after_element(')', "expected `,` or `)`")) return false;
    }
    return close(')');
}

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
        if (any && (peek_is('e') || peek_is('E'))) {
            ++pos_;
            if (peek_is('+') || peek_is('-')) ++pos_;
            if (!digits(10)) return fail_at(start, "invalid number");
        }
    }
    if (!any || (pos_ < n && (is_ident_char(text_[pos_]) || text_[pos_] == '.'))) {
        return fail_at(start, "invalid number");
    }
    return true;
}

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
