/*
 * Encodes LZ77 streams in which each flag byte announces the next eight items, top bit first: a
 * set bit means a two-byte reference and a clear bit means a one-byte literal. Writer::item opens
 * flag bytes and sets their bits, and literal, word and reference each append one item through it.
 * store emits only literals. compress finds greedy matches through hash chains and emits them as
 * references.
 */
#include "dosfmt/lz77.hpp"

#include <stdexcept>

namespace dosfmt::lz77 {

void Writer::item(bool is_reference) {
    // A flag byte is opened before the first item and after every eighth one, placed ahead of the
    // items it describes.
    if (bit_ == 0) {
        flag_at_ = out_.size();
        out_.push_back(0);
        bit_ = 0x80;
    }
    if (is_reference) out_[flag_at_] = static_cast<std::uint8_t>(out_[flag_at_] | bit_);
    bit_ >>= 1;
}

Writer& Writer::literal(std::uint8_t byte) {
    item(false);
    out_.push_back(byte);
    return *this;
}

Writer& Writer::literals(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) literal(b);
    return *this;
}

Writer& Writer::word(std::uint16_t v) {
    item(true);
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
    out_.push_back(static_cast<std::uint8_t>(v));
    return *this;
}

Writer& Writer::reference(unsigned distance, unsigned length) {
    // The distance is checked only against 2047, so a distance of 0 is accepted here.
    if (distance > kWindow || length < kMinMatch || length > kMaxMatch) {
        throw std::invalid_argument("LZ77 reference out of range");
    }
    // Packs 34 - length into the top 5 bits and the distance into the low 11: length 3 with
    // distance 5 gives (31 << 11) | 5 = 0xF805.
    return word(static_cast<std::uint16_t>(((kMaxMatch - length) << 11) | distance));
}

std::vector<std::uint8_t> store(std::span<const std::uint8_t> bytes) {
    Writer w;
    w.literals(bytes);
    return w.bytes();
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> bytes) {
    // Hash chains over 3-byte prefixes, limited to the window and to a fixed search depth.
    constexpr std::size_t kHashBits = 14;
    constexpr std::size_t kDepth = 48;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> head(std::size_t{1} << kHashBits, kNone);
    // prev[at] links position at to the previous position whose prefix had the same hash, so each
    // chain runs from newest to oldest.
    std::vector<std::size_t> prev(bytes.size(), kNone);
    auto hash = [&](std::size_t at) {
        const std::uint32_t v =
            (std::uint32_t(bytes[at]) << 16) | (std::uint32_t(bytes[at + 1]) << 8) | bytes[at + 2];
        // Multiplicative hash of the three bytes, keeping the top 14 bits as the bucket.
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t at) {
        // The last two positions have no full 3-byte prefix and are never hashed.
        if (at + kMinMatch > bytes.size()) return;
        const std::size_t h = hash(at);
        prev[at] = head[h];
        head[h] = at;
    };

    Writer w;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t best_len = 0;
        std::size_t best_dist = 0;
        if (pos + kMinMatch <= bytes.size()) {
            // A match can be no longer than 34 bytes or the input left.
            const std::size_t limit = std::min(kMaxMatch, bytes.size() - pos);
            std::size_t depth = 0;
            for (std::size_t cand = head[hash(pos)]; cand != kNone && depth < kDepth;
                 cand = prev[cand], ++depth) {
                // Candidates come newest first, so the first one outside the window ends the
                // search.
                if (pos - cand > kWindow) break;
                // cand + len may pass pos, so a match can copy bytes it is itself producing, as
                // the decoder allows.
                std::size_t len = 0;
                while (len < limit && bytes[cand + len] == bytes[pos + len]) ++len;
                if (len > best_len) {
                    best_len = len;
                    best_dist = pos - cand;
                    // A match of the full limit cannot be beaten, so the search stops there.
                    if (len == limit) break;
                }
            }
        }
        // Different prefixes can share a hash, so a best match of 0 to 2 bytes is emitted as a
        // literal instead.
        if (best_len >= kMinMatch) {
            w.reference(static_cast<unsigned>(best_dist), static_cast<unsigned>(best_len));
            // Every covered position is hashed, so later matches can start inside this one.
            for (std::size_t k = 0; k < best_len; ++k) insert(pos + k);
            pos += best_len;
        } else {
            w.literal(bytes[pos]);
            insert(pos);
            ++pos;
        }
    }
    return w.bytes();
}

}  // namespace dosfmt::lz77
