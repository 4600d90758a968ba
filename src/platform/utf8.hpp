#pragma once
// UTF-8 text as Unicode characters.

#include <string_view>
#include <vector>

namespace platform::utf8 {

// The characters of UTF-8 text. A byte that does not start a well-formed sequence (a stray
// continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a cut-off
// sequence) gives one U+FFFD and decoding goes on after the well-formed part of it; `valid`,
// if given, tells whether there was none.
std::vector<char32_t> decode(std::string_view text, bool* valid = nullptr);

inline bool is_valid(std::string_view text) {
    bool valid = true;
    (void)decode(text, &valid);
    return valid;
}

}  // namespace platform::utf8
