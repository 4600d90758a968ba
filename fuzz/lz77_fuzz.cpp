// The first four bytes give the compressed length; the rest is the data.
#include <cstddef>
#include <cstdint>

#include "lz77.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint32_t n = (std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16) |
                            (std::uint32_t(data[2]) << 8) | data[3];
    auto out = lz77::decompress(n, {data + 4, size - 4});
    if (out && out->size() > 17 * (size - 4) + 34) __builtin_trap();
    return 0;
}
