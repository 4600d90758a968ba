#pragma once
// SipHash, the keyed 64-bit hash, with a configurable number of compression and
// finalisation rounds: SipHash-2-4 (the usual MAC) and SipHash-1-3 (the faster variant
// used for hash tables). The program hashes palettes with SipHash-1-3 and both keys 0,
// so that equal colours give the same image-cache key in every run.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::siphash {

struct Rounds {
    int compression = 1;   // c: rounds per 8-byte message word
    int finalization = 3;  // d: rounds at the end
};

inline constexpr Rounds kSip13{1, 3};
inline constexpr Rounds kSip24{2, 4};

// A streaming hasher: write bytes in any pieces, then finish. Writing "ab" then "c" gives
// the same hash as writing "abc" at once.
class Hasher {
public:
    explicit Hasher(std::uint64_t k0 = 0, std::uint64_t k1 = 0, Rounds rounds = kSip13);

    Hasher& write(std::span<const std::uint8_t> bytes);
    Hasher& write(std::string_view bytes);
    Hasher& write_u8(std::uint8_t value);
    // The eight bytes of `value`, least significant first.
    Hasher& write_u64_le(std::uint64_t value);

    // The hash of everything written so far; the hasher itself is left as it was, so more
    // may be written and finished again.
    std::uint64_t finish() const;

private:
    void compress(std::uint64_t word);

    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t tail_ = 0;      // the bytes of an unfinished word, least significant first
    std::size_t tail_bytes_ = 0;  // how many (0 to 7)
    std::uint64_t length_ = 0;    // bytes written in all
    Rounds rounds_;
};

// One-shot forms.
std::uint64_t hash(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1,
                   Rounds rounds);
std::uint64_t sip13(std::span<const std::uint8_t> bytes, std::uint64_t k0 = 0,
                    std::uint64_t k1 = 0);
std::uint64_t sip24(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1);

}  // namespace platform::siphash
