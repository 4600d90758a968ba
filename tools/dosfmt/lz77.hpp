#pragma once
// Writers of LZ77 streams as the DOS game's decoder reads them: a compressor with real
// matching, and a hand writer for fixtures that need exact items (odd references, corrupt
// distances, streams cut short).

#include <cstdint>
#include <span>
#include <vector>

namespace dosfmt::lz77 {

inline constexpr std::size_t kWindow = 2047;
inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 34;

// Compresses with greedy matching over the last 2047 bytes, lengths 3 to 34; matches may
// overlap the bytes they produce (distance below the length). The whole result is the
// stream: its size is the compressed length to store in the file header.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> bytes);

// Only literals: the largest stream for the bytes, and the simplest to reason about.
std::vector<std::uint8_t> store(std::span<const std::uint8_t> bytes);

// Builds a stream item by item; flag bytes are placed and filled as items are added.
class Writer {
public:
    Writer& literal(std::uint8_t byte);
    Writer& literals(std::span<const std::uint8_t> bytes);
    // A reference of the given distance (0 to 2047) and length (3 to 34).
    Writer& reference(unsigned distance, unsigned length);
    // A reference word written as given.
    Writer& word(std::uint16_t v);
    const std::vector<std::uint8_t>& bytes() const { return out_; }

private:
    void item(bool is_reference);
    std::vector<std::uint8_t> out_;
    std::size_t flag_at_ = 0;
    unsigned bit_ = 0;  // the next flag bit; 0 when a new flag byte is needed
};

}  // namespace dosfmt::lz77
