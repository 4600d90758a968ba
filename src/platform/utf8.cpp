/*
 * Reads UTF-8 one sequence at a time: the callers take ASCII bytes themselves and hand each byte
 * of 0x80 or above to next, which checks the sequence against the byte ranges allowed for its lead
 * and reports how many bytes it consumed, so decode and is_valid both resume right after the
 * well-formed part.
 */
#include "platform/utf8.hpp"

#include <cstring>

namespace platform::utf8 {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Sequence {
    char32_t value;
    std::size_t used;  // bytes taken: the whole sequence, or its well-formed part
    bool ok;
};

// The sequence that starts at text[i], a byte of 0x80 or above.
Sequence next(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    // The allowed range of the second byte rules out overlong forms, surrogates and values
    // above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF match no branch and leave length 0, so they are refused
    // alone, one byte at a time.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) return {U'\uFFFD', 1, false};
    std::size_t used = 1;
    for (; used < length; ++used) {
        // A sequence cut off by the end of the text takes only the bytes present, e.g. E2 82 at
        // the end gives used 2.
        if (i + used >= text.size()) return {U'\uFFFD', used, false};
        const auto byte = static_cast<unsigned char>(text[i + used]);
        const bool in_range = used == 1 ? (byte >= low && byte <= high) : continuation(byte);
        // The offending byte is not counted in used, so the caller reads it again as a lead: E2 41
        // gives U+FFFD and then 'A'.
        if (!in_range) return {U'\uFFFD', used, false};
        // Six bits per byte: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, used, true};
}

}  // namespace

std::vector<char32_t> decode(std::string_view text, bool* valid) {
    if (valid != nullptr) *valid = true;
    std::vector<char32_t> out;
    // Every byte yields at most one character, so the text's size bounds the output.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const Sequence s = next(text, i);
        if (!s.ok && valid != nullptr) *valid = false;
        out.push_back(s.value);
        i += s.used;
    }
    return out;
}

bool is_valid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Eight ASCII bytes at a time.
        if (text.size() - i >= 8) {
            std::uint64_t block;
            std::memcpy(&block, text.data() + i, 8);
            // The mask takes the top bit of each of the eight bytes, so the test does not depend
            // on byte order.
            if ((block & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Sequence s = next(text, i);
        if (!s.ok) return false;
        i += s.used;
    }
    return true;
}

}  // namespace platform::utf8
