/*
 * Holds the out-of-line parts of the pull reader: reading a whole stream into text, keeping the
 * first error, counting nesting depth, the record, field and variant tokens, and dropping any
 * value without storing it. Every call returns false once `failed_` is set, so callers only pass
 * `false` up. Each `enter` raises `depth_` and each successful `close` lowers it again, so lists,
 * maps, records and `Some(..)` stay balanced. `skip_value` chooses its case by the first one or
 * two characters and recurses through `list`, `skip_parenthesised` and map entries, all bounded by
 * `kMaxDepth`.
 */
#include "platform/ron/reader.hpp"

#include <iterator>

#include "platform/ron/chars.hpp"

namespace platform::ron {

using namespace chars;

tl::expected<std::string, Error> read_stream(std::istream& in) {
    // Reads up to end of stream; reaching the end sets eof, not bad, so only a real read error
    // below is treated as failure.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return tl::unexpected(Error("failed to read the stream"));
    return text;
}

// ---- errors

bool Reader::fail_at(std::size_t offset, std::string message) {
    // Only the first error is kept; a later failure returns false without replacing its message or
    // position.
    if (failed_) return false;
    failed_ = true;
    error_ = Error::at_offset(text_, offset, std::move(message));
    return false;
}

// The given error has no position, so only its text is kept and placed at the current `pos_`.
bool Reader::fail_with(const Error& positionless) { return fail(positionless.text()); }

// ---- structure

bool Reader::enter() {
    if (failed_) return false;
    // The depth is raised before the check, so the 129th nested opening fails; no `leave` is
    // needed then because the reader is already failed.
    if (++depth_ > kMaxDepth) return fail("nesting too deep");
    return true;
}

bool Reader::close(char c) {
    if (!expect(c)) return false;
    leave();
    return true;
}

// A trailing comma is allowed: in "[1,]" the comma after 1 is consumed, and the caller's loop then
// sees `]` and stops. The closing character is left for `close`.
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

// The record name is optional: "(i: 1)" and "Vector(i: 1)" both open a `Vector`, while any other
// name fails at its first character.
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
    // Reaching `)` returns false without failing, so `record` checks `failed_` to tell the end of
    // the fields from an error.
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
    // The error points at the start of the unknown name, not past it.
    return fail_at(at, platform::unknown_variant(name, names).text());
}

// ---- skipping

bool Reader::skip_value() {
    if (!skip_blank()) return false;
    if (pos_ >= text_.size()) return fail("expected a value");
    const char c = text_[pos_];
    // '\0' stands for the end of the text, so looking one character ahead never reads out of
    // range.
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    // Text values are decoded into `scratch_`, which is overwritten each time and never returned.
    if (c == '"') return read_quoted(scratch_);
    // Only `r"` or `r#` starts a raw string; any other word starting with `r` falls to the
    // identifier case below.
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
        // Map keys and values may each be any value, for example `{ "a": [1], 2: Some(3) }`.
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
    // Words such as `true`, `None` or a variant name end here; a word followed by `(` such as
    // `Some(1)` or `Vector(i: 1)` continues into the parenthesised body.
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
        // Tries the `name:` field form first; without a colon it rewinds, so a tuple element such
        // as `None` or `Some(1)` is skipped as a whole value.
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

}  // namespace platform::ron
