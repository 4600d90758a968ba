#include "platform/utf8.hpp"

namespace platform::utf8 {

namespace {
bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::vector<char32_t> decode(std::string_view text, bool* valid) {
    if (valid != nullptr) *valid = true;
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0;
        // The allowed range of the second byte rules out overlong forms, surrogates and
        // values above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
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
        std::size_t used = 1;
        bool ok = length != 0;
        for (; ok && used < length; ++used) {
            if (i + used >= text.size()) {
                ok = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i + used]);
            const bool in_range = used == 1 ? (byte >= low && byte <= high) : continuation(byte);
            if (!in_range) {
                ok = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        if (!ok && valid != nullptr) *valid = false;
        out.push_back(ok ? value : U'\uFFFD');
        i += used;
    }
    return out;
}

}  // namespace platform::utf8
