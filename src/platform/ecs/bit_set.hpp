#pragma once
// A growable set of small unsigned integers, one bit each: the presence masks of the storages
// and the allocator's live mask, which joins intersect a 64-bit word at a time.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::ecs {

class BitSet {
public:
    using Word = std::uint64_t;
    static constexpr std::uint32_t kWordBits = 64;

    bool test(std::uint32_t i) const {
        const std::size_t w = i / kWordBits;
        return w < words_.size() && ((words_[w] >> (i % kWordBits)) & 1u) != 0;
    }
    void set(std::uint32_t i) {
        const std::size_t w = i / kWordBits;
        if (w >= words_.size()) words_.resize(w + 1, 0);
        words_[w] |= Word{1} << (i % kWordBits);
    }
    void reset(std::uint32_t i) {
        const std::size_t w = i / kWordBits;
        if (w < words_.size()) words_[w] &= ~(Word{1} << (i % kWordBits));
    }
    void clear() { words_.clear(); }

    // Number of words held; words past it are all zero.
    std::size_t word_count() const { return words_.size(); }
    Word word(std::size_t w) const { return w < words_.size() ? words_[w] : 0; }

    std::size_t count() const {
        std::size_t n = 0;
        for (Word w : words_) n += static_cast<std::size_t>(std::popcount(w));
        return n;
    }

private:
    std::vector<Word> words_;
};

}  // namespace platform::ecs
