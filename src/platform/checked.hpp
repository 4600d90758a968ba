#pragma once
// Indexing that sound data makes safe: an index past the end is data that slipped past the
// checks made when it was loaded, and stops the program with "index out of range: ", the
// length and the index, in the words that the caller chooses for what it indexes.
//
//   checked::at(frames, k)                                 the len is 3 but the index is 5
//   checked::at(rects, i, Words::counted("sheet", "images"))
//                                                          the sheet has 3 images but the index is
//                                                          5
//   checked::at(starts, i, Words::index_first())           the index is 5 but the length is 3

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fatal.hpp"

namespace platform::checked {

// How the stop names what an index missed.
class Words {
public:
    // "the len is 3 but the index is 5"
    constexpr Words() = default;
    // "the sheet has 3 images but the index is 5"
    static constexpr Words counted(std::string_view what, std::string_view items) {
        return Words(Form::Counted, what, items);
    }
    // "the index is 5 but the length is 3", then `note` as it is (" (of ...)").
    static constexpr Words index_first(std::string_view note = {}) {
        return Words(Form::IndexFirst, note, {});
    }

    // The words for `length` and the index written as `index`.
    std::string say(std::size_t length, std::string_view index) const;

private:
    enum class Form { Len, Counted, IndexFirst };
    constexpr Words(Form form, std::string_view first, std::string_view second)
        : form_(form), first_(first), second_(second) {}
    Form form_ = Form::Len;
    std::string_view first_;
    std::string_view second_;
};

// Stops the program: `index` is not below `length`.
[[noreturn]] void out_of_range(std::size_t length, std::string_view index, const Words& words);
template <std::integral I>
[[noreturn]] void out_of_range(std::size_t length, I index, const Words& words = {}) {
    out_of_range(length, std::string_view(std::to_string(index)), words);
}

template <class V>
const auto& at(const V& v, std::uint64_t index, const Words& words = {}) {
    if (index >= v.size()) out_of_range(v.size(), index, words);
    return v[static_cast<std::size_t>(index)];
}

// index + 1 ... taken modulo a walk row's length; an empty row is a division by zero.
inline std::uint64_t wrap(std::uint64_t value, std::size_t length) {
    if (length == 0) platform::fatal("attempt to calculate the remainder with a divisor of zero");
    return value % length;
}

}  // namespace platform::checked
