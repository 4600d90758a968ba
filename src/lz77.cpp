#include "lz77.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lz77 {

namespace {

// The longest item appends 34 bytes; the output buffer always keeps that much room past
// its end so that an item is written without a bounds check of its own.
constexpr std::size_t kMaxItem = 34;

platform::IoError distance_error(std::size_t distance, std::size_t available) {
    return platform::IoError::corrupt(
        fmt::format("corrupt LZ77 stream: reference distance {} but only {} bytes decoded",
                    distance, available));
}

}  // namespace

platform::IoError output_bound_error(std::size_t max_output) {
    return platform::IoError::corrupt(fmt::format(
        "corrupt LZ77 stream: it decodes to more than the {} bytes its format holds", max_output));
}

tl::expected<std::vector<std::uint8_t>, platform::IoError> decompress(
    std::uint32_t n, std::span<const std::uint8_t> data) {
    return decompress(n, data, SIZE_MAX - 2 * kMaxItem);
}

tl::expected<std::vector<std::uint8_t>, platform::IoError> decompress(
    std::uint32_t n, std::span<const std::uint8_t> data, std::size_t max_output) {
    const std::uint8_t* in = data.data();
    const std::size_t size = data.size();
    const std::size_t end = n;
    // Invariant: i <= size, because every item checks its bytes before taking them.

    // Room for n bytes is only a hint; the stream cannot consume more than `data` holds,
    // so a corrupt length in a file header never asks for more than that.
    // Never more than the bound allows either: output is checked against it before each item,
    // so the buffer need not hold more than the bound and one item.
    const std::size_t most = max_output + kMaxItem;
    std::vector<std::uint8_t> out(std::min({std::size_t{end}, size, max_output}) + kMaxItem);
    std::size_t len = 0;
    std::size_t i = 0;

    auto make_room = [&](std::size_t bytes) {
        if (out.size() - len < bytes)
            out.resize(std::max(len + bytes, std::min(out.size() * 2, most)));
    };
    const auto too_long = [&] { return output_bound_error(max_output); };

    while (i != end) {
        if (i >= size) return tl::unexpected(platform::IoError::unexpected_eof());
        if (len > max_output) return tl::unexpected(too_long());
        const unsigned flags = in[i++];

        // Eight literals that all end inside the stream: one copy.
        if (flags == 0 && i + 8 <= end && i + 8 <= size) {
            make_room(8);
            std::memcpy(out.data() + len, in + i, 8);
            len += 8;
            i += 8;
            continue;
        }

        for (unsigned bit = 0x80; bit != 0; bit >>= 1) {
            if (len > max_output) return tl::unexpected(too_long());
            make_room(kMaxItem);
            if (flags & bit) {
                if (size - i < 2) return tl::unexpected(platform::IoError::unexpected_eof());
                const unsigned v = (unsigned(in[i]) << 8) | in[i + 1];
                i += 2;
                const std::size_t distance = v & 0x7FF;
                const std::size_t length = kMaxItem - (v >> 11);
                if (distance > len) return tl::unexpected(distance_error(distance, len));
                if (distance != 0) {
                    std::uint8_t* dst = out.data() + len;
                    const std::uint8_t* src = dst - distance;
                    if (distance >= kMaxItem) {
                        // No overlap even for the full item; the bytes past `length` land
                        // in the spare room and are overwritten later.
                        std::memcpy(dst, src, kMaxItem);
                    } else if (distance >= length) {
                        std::memcpy(dst, src, length);
                    } else if (distance == 1) {
                        std::memset(dst, *src, length);
                    } else {
                        // The window repeats: after the first `distance` bytes the output
                        // is its own source, so each copy can double the written part.
                        std::memcpy(dst, src, distance);
                        for (std::size_t done = distance; done < length;) {
                            const std::size_t chunk = std::min(done, length - done);
                            std::memcpy(dst + done, dst, chunk);
                            done += chunk;
                        }
                    }
                    len += length;
                }
            } else {
                if (i >= size) return tl::unexpected(platform::IoError::unexpected_eof());
                out[len++] = in[i++];
            }
            if (i >= end) break;
        }
    }

    if (len > max_output) return tl::unexpected(too_long());
    out.resize(len);
    return out;
}

}  // namespace lz77
