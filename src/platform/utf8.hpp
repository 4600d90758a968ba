#pragma once
// UTF-8 text as Unicode characters, and the one check of whether text is UTF-8.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::utf8 {

// The characters of UTF-8 text. A byte that does not start a well-formed sequence (a stray
// continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a cut-off
// sequence) gives one U+FFFD and decoding goes on after the well-formed part of it; `valid`,
// if given, tells whether there was none.
std::vector<char32_t> decode(std::string_view text, bool* valid = nullptr);

// Is the text well-formed UTF-8 throughout (what decode takes without a replacement)?
bool is_valid(std::string_view text);
inline bool is_valid(std::span<const std::uint8_t> bytes) {
    return is_valid(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace platform::utf8
