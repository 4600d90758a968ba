#pragma once
// The LZ77 scheme of the DOS game's compressed bodies (pictures, sprite files, terrain files).
//
// A stream is a sequence of groups: a flag byte whose bits, from bit 7 down, announce a
// reference (set) or a literal byte (clear). A reference is a big-endian word v: distance
// v & 0x7FF back from the end of the output, 34 - (v >> 11) bytes long (3 to 34), repeating
// the window as often as the length needs. There is no header and no end marker: the caller
// gives the number of compressed bytes, and decoding succeeds only when a group starts
// exactly there.

#include <cstdint>
#include <span>
#include <tl/expected.hpp>
#include <vector>

#include "platform/io_error.hpp"

namespace lz77 {

// Decodes the stream of `n` compressed bytes at the start of `data` (which may run on past
// the stream). Errors: unexpected end of input when an item lies past the end of `data`, and
// a corrupt-stream error when a reference reaches back before the first output byte.
tl::expected<std::vector<std::uint8_t>, platform::IoError> decompress(
    std::uint32_t n, std::span<const std::uint8_t> data);

// The same, failing with a corrupt-stream error as soon as the output grows past
// `max_output` bytes: a stream of n bytes can decode to 16 times as many, so a format whose
// length field is wide bounds its body this way before the memory is taken.
tl::expected<std::vector<std::uint8_t>, platform::IoError> decompress(
    std::uint32_t n, std::span<const std::uint8_t> data, std::size_t max_output);

// The error of the bounded decompress when the output grows past `max_output` bytes, so that
// a format's loader can tell its own bound from other corruption.
platform::IoError output_bound_error(std::size_t max_output);

}  // namespace lz77
