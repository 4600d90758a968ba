/*
 * Appends integers to a byte vector most significant byte first; put_u32 is two put_u16 calls, and
 * each call keeps only the low bits its width allows.
 */
#pragma once
// Big-endian appends for the writers.

#include <cstdint>
#include <vector>

namespace dosfmt {

inline void put_u8(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
}
inline void put_u16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

}  // namespace dosfmt
