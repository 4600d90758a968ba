#pragma once
// Pull reader of the object-notation text format of the ".ron" metadata files.
//
// A decoder reads one value at the reader's position and returns false when it fails. The
// reader keeps the first error (what was expected, with its line and column) and every later
// call fails at once, so a decoder only passes `false` up. `record` carries the whole field
// protocol (optional record name, fields in any order, undeclared fields read as any value and
// dropped, a repeated field failing before its value is read, the first missing required field
// in declaration order), so a record's decoder is a switch over its field positions:
//
//   struct Vector {
//       std::int32_t i = 0, j = 0;
//       static constexpr ron::RecordShape<2> kShape{"Vector", {"i", "j"}};
//       static bool deserialize(ron::Reader& r, Vector& out) {
//           return r.record(kShape, [&](std::size_t field) {
//               return field == 0 ? r.read(out.i) : r.read(out.j);
//           });
//       }
//   };
//   tl::expected<Vector, ron::Error> v = ron::parse_text<Vector>("(j: 2, i: 1)");
//
// `read` knows text, bool, the integer types (range-checked, signs only for signed types),
// std::optional (Some(..)/None), std::vector, std::map and std::unordered_map (a repeated key
// replaces the earlier entry), the named enumerations (platform/named_enum.hpp; by bare
// variant name), and every type with `static bool deserialize(Reader&, T&)`.
// A vector of T uses `T::read_list_element(Reader&, std::vector<T>&)` when T has one.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/named_enum.hpp"
#include "platform/ron/error.hpp"
#include "platform/utf8.hpp"

namespace platform::ron {

// The name and the fields (in declaration order) of a record. Bit i of `optional` marks
// field i as optional: it may be left out and then keeps its empty value.
template <std::size_t N>
struct RecordShape {
    static_assert(N <= 64, "a record has at most 64 fields");
    std::string_view name;
    std::array<std::string_view, N> fields;
    std::uint64_t optional = 0;

    // The position of a declared field; N for any other name (a field to skip).
    constexpr std::size_t index(std::string_view field) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (fields[i] == field) return i;
        }
        return N;
    }
};

constexpr std::uint64_t bit(std::size_t field) { return std::uint64_t{1} << field; }

class Reader;

template <class T>
concept Deserializable = requires(Reader& r, T& t) {
    { T::deserialize(r, t) } -> std::same_as<bool>;
};

template <class T>
concept ListElementReader = requires(Reader& r, std::vector<T>& v) {
    { T::read_list_element(r, v) } -> std::same_as<bool>;
};

class Reader {
public:
    // Deeper nesting of lists, maps and records than this fails (it would exhaust the stack).
    static constexpr std::size_t kMaxDepth = 128;

    explicit Reader(std::string_view text) : text_(text) {}

    // ---- values
    bool read(std::string& out);
    bool read(bool& out);
    template <std::integral I>
    requires(!std::same_as<I, bool>) bool read(I& out);
    template <class T>
    bool read(std::optional<T>& out);
    template <class T, class A>
    bool read(std::vector<T, A>& out);
    template <class K, class V, class H, class E, class A>
    bool read(std::unordered_map<K, V, H, E, A>& out) {
        return read_map(out);
    }
    template <class K, class V, class C, class A>
    bool read(std::map<K, V, C, A>& out) {
        return read_map(out);
    }
    template <Deserializable T>
    bool read(T& out) {
        return T::deserialize(*this, out);
    }
    template <platform::NamedEnumeration E>
    requires(!Deserializable<E>) bool read(E& out) {
        std::size_t i = 0;
        if (!variant(E::kNames.names, i)) return false;
        out = E(E::kNames.value_at(i));
        return true;
    }

    // ---- structure
    // One record of the given shape; on_field(position) reads the value of a declared field.
    template <std::size_t N, class OnField>
    bool record(const RecordShape<N>& shape, OnField&& on_field);
    // "[" elements "]"; on_element() reads one element at the reader's position.
    template <class OnElement>
    bool list(OnElement&& on_element);
    // A bare variant name; `index` becomes its position in `names`.
    bool variant(std::span<const std::string_view> names, std::size_t& index);
    // Any well-formed value, dropped.
    bool skip_value();
    // Only white space and comments up to the end of the text.
    bool finish();

    // ---- errors
    bool fail(std::string message) { return fail_at(pos_, std::move(message)); }
    bool fail_at(std::size_t offset, std::string message);
    // Fails at the current position with the text of an error made without one (from_name).
    bool fail_with(const Error& positionless);
    bool failed() const { return failed_; }
    const Error& error() const { return error_; }

    // ---- tokens
    // Skips white space and comments; false on an unclosed block comment (or after a failure).
    bool skip_blank() {
        if (failed_) return false;
        // Most tokens follow a token or a single blank directly.
        if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        if (pos_ < text_.size() && text_[pos_] > ' ' && text_[pos_] != '/') return true;
        return skip_blank_slow();
    }
    // An identifier at the position (after blanks), stepped over; empty when there is none.
    std::string_view identifier();
    bool expect(char c);
    std::size_t position() const { return pos_; }

private:
    bool skip_blank_slow();
    template <class M>
    bool read_map(M& out);
    bool read_unsigned_digits(std::uint64_t& magnitude, std::string_view type_name);
    template <std::integral I>
    static constexpr std::string_view type_name();

    bool open_record(std::string_view name);
    // Reads the next field name and its ":"; false at ")" (not consumed) or on failure.
    bool next_field(std::string_view& name, std::size_t& at);
    bool after_element(char close, const char* expected);
    bool close(char c);
    bool enter();
    void leave() { --depth_; }
    bool peek_is(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    bool read_quoted(std::string& out);
    bool read_raw(std::string& out);
    bool skip_number();
    bool skip_char_literal();
    bool skip_parenthesised();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    bool failed_ = false;
    Error error_;
    std::string scratch_;
};

// The longest text read: the metadata files are a few kilobytes, and decoded records can take
// ten times their text (a map of short text keys: 40 MiB from 4 MiB).
inline constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;

// Decodes one T from the whole text: the value, then only white space and comments. A text
// longer than kMaxTextBytes is an error, before anything is read.
template <class T>
tl::expected<T, Error> parse_text(std::string_view text) {
    if (text.size() > kMaxTextBytes)
        return tl::unexpected(Error::too_long(text.size(), kMaxTextBytes));
    if (!platform::utf8::is_valid(text))
        return tl::unexpected(Error("stream did not contain valid UTF-8"));
    Reader reader(text);
    T value{};
    if (!reader.read(value) || !reader.finish()) return tl::unexpected(reader.error());
    return value;
}

// Reads the whole stream, then as parse_text. A failed read is an error carrying its message.
tl::expected<std::string, Error> read_stream(std::istream& in);

template <class T>
tl::expected<T, Error> parse_stream(std::istream& in) {
    return read_stream(in).and_then([](const std::string& text) { return parse_text<T>(text); });
}

// ---- implementation of the templates

template <std::integral I>
constexpr std::string_view Reader::type_name() {
    constexpr bool s = std::is_signed_v<I>;
    switch (sizeof(I)) {
        case 1:
            return s ? "i8" : "u8";
        case 2:
            return s ? "i16" : "u16";
        case 4:
            return s ? "i32" : "u32";
        default:
            return s ? "i64" : "u64";
    }
}

template <std::integral I>
requires(!std::same_as<I, bool>) bool Reader::read(I& out) {
    if (!skip_blank()) return false;
    const std::size_t start = pos_;
    bool negative = false;
    if (peek_is('+') || peek_is('-')) {
        if constexpr (!std::is_signed_v<I>) {
            return fail(std::string("expected an unsigned integer (") +
                        std::string(type_name<I>()) + "), found a sign");
        }
        negative = text_[pos_] == '-';
        ++pos_;
    }
    std::uint64_t magnitude = 0;
    if (!read_unsigned_digits(magnitude, type_name<I>())) return false;
    using U = std::make_unsigned_t<I>;
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<I>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<I>::max());
    if (magnitude > limit) {
        return fail_at(start,
                       std::string("integer out of range for ") + std::string(type_name<I>()));
    }
    out = negative ? I(U(0) - U(magnitude)) : I(magnitude);
    return true;
}

template <class T>
bool Reader::read(std::optional<T>& out) {
    if (!skip_blank()) return false;
    const std::size_t at = pos_;
    const std::string_view name = identifier();
    if (name == "None") {
        out.reset();
        return true;
    }
    if (name != "Some") return fail_at(at, "expected `Some(...)` or `None`");
    if (!enter() || !expect('(')) return false;
    if (!read(out.emplace())) return false;
    return close(')');
}

template <class T, class A>
bool Reader::read(std::vector<T, A>& out) {
    return list([&] {
        if constexpr (ListElementReader<T>) {
            return T::read_list_element(*this, out);
        } else {
            return read(out.emplace_back());
        }
    });
}

template <class M>
bool Reader::read_map(M& out) {
    if (!skip_blank() || !enter() || !expect('{')) return false;
    while (true) {
        if (!skip_blank()) return false;
        if (peek_is('}')) break;
        typename M::key_type key{};
        if (!read(key) || !skip_blank() || !expect(':')) return false;
        typename M::mapped_type value{};
        if (!read(value)) return false;
        out.insert_or_assign(std::move(key), std::move(value));
        if (!after_element('}', "expected `,` or `}` after a map entry")) return false;
    }
    return close('}');
}

template <class OnElement>
bool Reader::list(OnElement&& on_element) {
    if (!skip_blank() || !enter() || !expect('[')) return false;
    while (true) {
        if (!skip_blank()) return false;
        if (peek_is(']')) break;
        if (!on_element()) return false;
        if (!after_element(']', "expected `,` or `]` after a list element")) return false;
    }
    return close(']');
}

template <std::size_t N, class OnField>
bool Reader::record(const RecordShape<N>& shape, OnField&& on_field) {
    if (!open_record(shape.name)) return false;
    std::uint64_t seen = 0;
    std::string_view name;
    std::size_t at = 0;
    while (next_field(name, at)) {
        const std::size_t i = shape.index(name);
        if (i < N) {
            if (seen & bit(i)) {
                return fail_at(at, "duplicate field `" + std::string(name) + "` in `" +
                                       std::string(shape.name) + "`");
            }
            seen |= bit(i);
            if (!on_field(i)) return false;
        } else if (!skip_value()) {
            return false;
        }
        if (!after_element(')', "expected `,` or `)` after a field")) return false;
    }
    if (failed_) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!(seen & bit(i)) && !(shape.optional & bit(i))) {
            return fail("missing field `" + std::string(shape.fields[i]) + "` in `" +
                        std::string(shape.name) + "`");
        }
    }
    return close(')');
}

}  // namespace platform::ron
