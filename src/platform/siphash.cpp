/*
 * Computes SipHash incrementally. `Hasher` keeps the four state words and up to seven pending
 * bytes: `write` packs incoming bytes into little-endian 64-bit words and compresses each full
 * word, and `finish` works on a copy to add the length-tagged last word and the finalisation
 * rounds. The one-shot functions build a hasher, write once and finish.
 */
#include "platform/siphash.hpp"

#include <bit>

namespace platform::siphash {

namespace {

// A working copy of the state, so `finish` can run rounds without changing the hasher.
struct State {
    std::uint64_t v0, v1, v2, v3;

    // One SipRound, made only of additions, rotations and XORs on the four words.
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i) round();
    }
};

}  // namespace

Hasher::Hasher(std::uint64_t k0, std::uint64_t k1, Rounds rounds)
    // The initial state: the keys mixed with the ASCII of "somepseudorandomlygeneratedbytes".
    : v0_(k0 ^ 0x736f6d6570736575ULL),
      v1_(k1 ^ 0x646f72616e646f6dULL),
      v2_(k0 ^ 0x6c7967656e657261ULL),
      v3_(k1 ^ 0x7465646279746573ULL),
      rounds_(rounds) {}

void Hasher::compress(std::uint64_t word) {
    // Each message word is XORed into v3 before the compression rounds and into v0 after them.
    State s{v0_, v1_, v2_, v3_};
    s.v3 ^= word;
    s.rounds(rounds_.compression);
    s.v0 ^= word;
    v0_ = s.v0;
    v1_ = s.v1;
    v2_ = s.v2;
    v3_ = s.v3;
}

Hasher& Hasher::write(std::span<const std::uint8_t> bytes) {
    // Counted before the bytes are split, so the length byte in `finish` covers every write,
    // whatever the pieces.
    length_ += bytes.size();
    std::size_t i = 0;
    // Fill up a word left unfinished by an earlier write.
    while (tail_bytes_ != 0 && i < bytes.size()) {
        // After three pending bytes (`tail_bytes_` is 3), the next byte goes into bits 24 to 31.
        tail_ |= std::uint64_t{bytes[i++]} << (8 * tail_bytes_);
        if (++tail_bytes_ == 8) {
            compress(tail_);
            tail_ = 0;
            tail_bytes_ = 0;
        }
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        // Byte i + 0 becomes the lowest byte: the bytes 01 02 … 08 give 0x0807060504030201.
        for (int b = 7; b >= 0; --b) word = (word << 8) | bytes[i + static_cast<std::size_t>(b)];
        compress(word);
    }
    // At most seven bytes are left here, because whole words were compressed above.
    for (; i < bytes.size(); ++i) tail_ |= std::uint64_t{bytes[i]} << (8 * tail_bytes_++);
    return *this;
}

Hasher& Hasher::write(std::string_view bytes) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Hasher& Hasher::write_u8(std::uint8_t value) { return write(std::span(&value, 1)); }

Hasher& Hasher::write_u64_le(std::uint64_t value) {
    // Bytes are taken least significant first by shifting, so the result does not depend on the
    // host's byte order.
    std::uint8_t bytes[8];
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return write(bytes);
}

std::uint64_t Hasher::finish() const {
    State s{v0_, v1_, v2_, v3_};
    // The last word: the remaining bytes, and the length's low byte in the top byte.
    const std::uint64_t last = tail_ | (length_ << 56);
    s.v3 ^= last;
    s.rounds(rounds_.compression);
    s.v0 ^= last;
    // The XOR of 0xff into v2 starts finalisation, as SipHash defines.
    s.v2 ^= 0xff;
    s.rounds(rounds_.finalization);
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t hash(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1,
                   Rounds rounds) {
    return Hasher(k0, k1, rounds).write(bytes).finish();
}

std::uint64_t sip13(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1) {
    return hash(bytes, k0, k1, kSip13);
}

std::uint64_t sip24(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1) {
    return hash(bytes, k0, k1, kSip24);
}

}  // namespace platform::siphash
